#pragma once
// Addresses of pictures on the content server, and the test of whether a finished web request
// failed. The base address is fixed at start (command line), defaulting to the content built
// with the game.
#include "engine/net/WebRequest.h"

#include <string>

namespace Kestrim::Pazzim::Models {
class PuzzleItemModel;
class PuzzlesPackItemModel;
} // namespace Kestrim::Pazzim::Models

namespace Kestrim::Pazzim::Support {

class UrlGenerator {
public:
    static constexpr const char* PathMain = "sort/sort";
    static constexpr const char* PathBonus = "bonus/bonus";
    static constexpr const char* PathCollections = "collections/";
    static constexpr const char* PathCollectionPreviews = "collectionpreviews/";
    static constexpr const char* ImageExtention = ".jpg";

    static const std::string& BaseUrl();
    static void SetBaseUrl(std::string url); // a missing trailing slash is added; empty: the default
    static std::string DefaultBaseUrl();     // "file://" + the built content folder + "/"

    // BaseUrl + path + "_480" (preview) or "_960" + ImageExtention.
    static std::string GetImageUrl(const Models::PuzzleItemModel& puzzle, bool preview);
    static std::string GetImageUrl(const std::string& path, bool preview);
    static std::string GetPackPreviewUrl(const Models::PuzzlesPackItemModel& pack);
    static std::string GetEventImageUrl(const std::string& name);

    // True for a finished request that ended in a connection, protocol or data-processing error.
    static bool HasRequestError(Engine::WebRequestResult result);
    static bool HasRequestError(const Engine::WebRequest& request) {
        return HasRequestError(request.result());
    }
};

} // namespace Kestrim::Pazzim::Support
