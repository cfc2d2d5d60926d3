#include "content/UrlGenerator.h"

#include "content/records/PuzzleIdentity.h"
#include "content/records/PuzzleItemModel.h"
#include "content/records/PuzzlesPackItemModel.h"

namespace Kestrim::Pazzim::Support {
namespace {

std::string& Base() {
    static std::string base = UrlGenerator::DefaultBaseUrl();
    return base;
}

} // namespace

std::string UrlGenerator::DefaultBaseUrl() {
    return std::string("file://") + QUILTRA_DEFAULT_CONTENT_DIR + "/";
}

const std::string& UrlGenerator::BaseUrl() {
    return Base();
}

void UrlGenerator::SetBaseUrl(std::string url) {
    if (url.empty()) url = DefaultBaseUrl();
    if (url.back() != '/') url += '/';
    Base() = std::move(url);
}

std::string UrlGenerator::GetImageUrl(const std::string& path, bool preview) {
    return BaseUrl() + path + (preview ? "_480" : "_960") + ImageExtention;
}

std::string UrlGenerator::GetImageUrl(const Models::PuzzleItemModel& puzzle, bool preview) {
    return GetImageUrl(puzzle.path, preview);
}

std::string UrlGenerator::GetPackPreviewUrl(const Models::PuzzlesPackItemModel& pack) {
    return BaseUrl() + PathCollectionPreviews + Models::PuzzleIdentity::ToLowerInvariant(pack.name) +
           ImageExtention;
}

std::string UrlGenerator::GetEventImageUrl(const std::string& name) {
    return BaseUrl() + name + ImageExtention;
}

bool UrlGenerator::HasRequestError(Engine::WebRequestResult result) {
    using R = Engine::WebRequestResult;
    return result == R::ConnectionError || result == R::ProtocolError || result == R::DataProcessingError;
}

} // namespace Kestrim::Pazzim::Support
