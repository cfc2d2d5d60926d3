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
    // An http(s):// or file:// address, or a folder (made an absolute file:// address); a missing
    // trailing slash is added; empty: the default. A file:// address that names no folder safely
    // is refused (logged) and the base stays as it was.
    static void SetBaseUrl(std::string url);
    static std::string DefaultBaseUrl(); // "file://" + the built content folder + "/"

    // The picture addresses below are empty, with the failure logged and reported, when the
    // catalog's part of the path could leave the content folder (a ".." segment, a leading "/",
    // "\", "%" or control characters): a damaged or hostile catalog cannot reach other files.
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
