/*
 * Turns command-line arguments into changes to a DeviceProfile. A table maps each option name to a
 * function that checks the text, applies it and returns any problem as text; the parser separates
 * names from values, looks the names up and collects the problems. Arguments the table does not
 * know are passed through in order for another parser to read.
 */
#include "engine/device/DeviceOptions.h"

#include "engine/core/Application.h"

#include <charconv>
#include <functional>
#include <map>

namespace Engine {
namespace {
// Succeeds only when the whole text is a decimal number that fits an int and is at least the
// minimum; otherwise out keeps its value. For example, "12px" stops before the end of the text,
// and "+5" is refused because from_chars takes no plus sign.
bool ParseInt(const std::string& text, int minimum, int& out) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < minimum) return false;
    out = value;
    return true;
}

// Each option applies its value and returns an empty text, or returns what is wrong with it.
using Apply = std::function<std::string(const std::string&, DeviceProfile&)>;

// The member pointer selects the field the returned function writes. ParseInt writes straight into
// the profile, but only on success, so a bad value leaves the earlier one in force.
Apply IntOption(int DeviceProfile::*field, int minimum) {
    return [field, minimum](const std::string& v, DeviceProfile& p) {
        return ParseInt(v, minimum, p.*field) ? ""
                                              : "needs a whole number of at least " + std::to_string(minimum);
    };
}

Apply TextOption(std::string DeviceProfile::*field) {
    return [field](const std::string& v, DeviceProfile& p) {
        if (v.empty()) return std::string("needs a text");
        p.*field = v;
        return std::string();
    };
}

const std::map<std::string, Apply>& Options() {
    static const std::map<std::string, Apply> options = {
        {"--screen",
         [](const std::string& v, DeviceProfile& p) {
             auto x = v.find('x');
             int w = 0, h = 0;
             // Both halves go into locals first, so "1536x" changes neither field. "1536x2048"
             // splits at index 4 into 1536 and 2048, while "1x2x3" fails because the second half,
             // "2x3", is not a whole number.
             if (x == std::string::npos || !ParseInt(v.substr(0, x), 1, w) ||
                 !ParseInt(v.substr(x + 1), 1, h))
                 return std::string("needs WIDTHxHEIGHT, e.g. 1536x2048");
             p.screenWidth = w;
             p.screenHeight = h;
             return std::string();
         }},
        {"--screen-width", IntOption(&DeviceProfile::screenWidth, 1)},
        {"--screen-height", IntOption(&DeviceProfile::screenHeight, 1)},
        {"--memory-mb", IntOption(&DeviceProfile::systemMemorySize, 0)},
        {"--api-level", IntOption(&DeviceProfile::apiLevel, 0)},
        {"--device-model", TextOption(&DeviceProfile::deviceModel)},
        {"--device-id", TextOption(&DeviceProfile::deviceUniqueIdentifier)},
        {"--package-id", TextOption(&DeviceProfile::applicationIdentifier)},
        {"--reachability",
         [](const std::string& v, DeviceProfile& p) {
             static const std::map<std::string, NetworkReachability> names = {
                 {"none", NetworkReachability::NotReachable},
                 {"wifi", NetworkReachability::ReachableViaLocalAreaNetwork},
                 {"carrier", NetworkReachability::ReachableViaCarrierDataNetwork}};
             auto it = names.find(v);
             if (it == names.end()) return std::string("needs none, wifi or carrier");
             p.internetReachability = it->second;
             return std::string();
         }},
        {"--app-version",
         [](const std::string& v, DeviceProfile&) {
             if (v.empty()) return std::string("needs a text");
             Application::SetVersion(v);
             return std::string();
         }},
    };
    return options;
}
} // namespace

DeviceOptionsResult ParseDeviceOptions(int argc, const char* const* argv, DeviceProfile& profile) {
    DeviceOptionsResult result;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        std::string name = arg, value;
        bool inlineValue = false;
        // Only arguments beginning with two dashes are split, and at the first equals sign:
        // "--device-model=A=B" gives the name --device-model and the value A=B.
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        auto option = Options().find(name);
        if (i == 0 || option == Options().end()) {
            // The argument is passed on whole rather than as the split name, so an unknown
            // "--name=value" arrives intact. The program name at index 0 always lands here.
            result.rest.push_back(arg);
            continue;
        }
        // The flag, not an empty value, tells the two forms apart: "--device-id=" has an empty
        // value, which the option rejects, and does not take the next argument instead.
        if (!inlineValue) {
            if (i + 1 >= argc) {
                result.errors.push_back(name + ": missing value");
                continue;
            }
            value = argv[++i];
        }
        // A problem does not end the loop, so later options still apply; when an option is
        // repeated, its last valid value wins.
        if (std::string problem = option->second(value, profile); !problem.empty())
            result.errors.push_back(name + " " + value + ": " + problem);
    }
    return result;
}

// The defaults quoted here are typed by hand and must be changed together with those in
// DeviceProfile.
std::string DeviceOptionsHelp() {
    return "  --screen WxH             screen size in pixels (default 1080x1920; 1536x2048 is a tablet)\n"
           "  --screen-width N, --screen-height N\n"
           "  --device-model TEXT      model text (default \"Quiltra Desktop\")\n"
           "  --memory-mb N            system memory in megabytes (default 4096)\n"
           "  --device-id TEXT         unique identifier (default: generated once, kept in the data folder)\n"
           "  --reachability KIND      none, wifi or carrier (default wifi)\n"
           "  --api-level N            Android API level (default 34)\n"
           "  --app-version TEXT       application version\n"
           "  --package-id TEXT        package id for the store page (default com.kestrim.quiltra)\n";
}

} // namespace Engine
