#pragma once
// The facts a phone would report about itself. On a desktop they come from this profile, whose
// defaults describe a mid-range phone and whose every value can be set from the command line.
#include <string>

namespace Engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

struct DeviceProfile {
    int screenWidth = 1080;                      // pixels
    int screenHeight = 1920;                     // pixels
    std::string deviceModel = "Quiltra Desktop"; // the model text phones report
    int systemMemorySize = 4096;                 // megabytes
    std::string deviceUniqueIdentifier;          // empty: generated once and kept in the data folder
    unsigned identifierSeed = 0;                 // of a generated identifier; 0: a random one
    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    int apiLevel = 34;                                         // Android API level
    std::string applicationIdentifier = "com.kestrim.quiltra"; // package id, used for the store page
};

} // namespace Engine
