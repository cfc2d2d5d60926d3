/*
 * Builds picture addresses by joining one process-wide base address, a relative path and a suffix.
 * The picture getters all end in Address, which checks the relative part before it joins anything.
 * SetBaseUrl brings a new base to one form before storing it; strings already returned keep the
 * base they were built with.
 */
#include "content/UrlGenerator.h"

#include "common/thirdparty/CrashReporting.h"
#include "content/records/InvariantCase.h"
#include "content/records/PuzzleItemModel.h"
#include "content/records/PuzzlesPackItemModel.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/net/FileUrl.h"

#include <algorithm>

namespace Kestrim::Pazzim::Support {
namespace {

std::string& Base() {
    // Built on the first call, not at program start, so it does not depend on the order in which
    // files initialise their statics. SetBaseUrl assigns through the returned reference.
    static std::string base = UrlGenerator::DefaultBaseUrl();
    return base;
}

// A path below the content folder: relative, no ".." segment, nothing a server or the file
// reader would decode into one.
bool StaysInContent(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return false;
    for (const char c : relative)
        if (c == '\\' || c == '%' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    // Compares whole segments: "a/../b" fails at its second one, while "a..b" passes. After the
    // last segment find gives npos, which min turns into the size, so start becomes size + 1 and
    // the loop ends; unclamped, npos + 1 would wrap to 0 and start over.
    for (size_t start = 0; start <= relative.size();) {
        const size_t end = std::min(relative.find('/', start), relative.size());
        if (relative.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

// BaseUrl + relative + suffix, or empty (reported) for a relative part that could leave the folder.
std::string Address(const std::string& relative, const std::string& suffix) {
    if (!StaysInContent(relative)) {
        Tamrook::ThirdParty::CrashReporting::ReportFailure("UrlGenerator: the picture path \"" +
                                                           Engine::Utf8::Repaired(relative) +
                                                           "\" leaves the content folder; no address");
        return {};
    }
    return UrlGenerator::BaseUrl() + relative + suffix;
}

bool IsHttp(std::string_view url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

} // namespace

std::string UrlGenerator::DefaultBaseUrl() {
    return Engine::PathToFileUrl(QUILTRA_DEFAULT_CONTENT_DIR) + "/";
}

const std::string& UrlGenerator::BaseUrl() {
    return Base();
}

void UrlGenerator::SetBaseUrl(std::string url) {
    if (url.empty()) url = DefaultBaseUrl();
    if (!IsHttp(url)) {
        // A file address is decoded and a plain folder taken as it stands, so both reach
        // PathToFileUrl as a path and get the same encoding.
        const std::optional<std::string> folder = Engine::IsFileUrl(url) ? Engine::FileUrlToPath(url) : url;
        if (!folder) {
            Engine::Debug::LogError("UrlGenerator: the content address " + url + " is refused; it stays " +
                                    BaseUrl());
            return;
        }
        url = Engine::PathToFileUrl(*folder);
    }
    if (url.back() != '/') url += '/';
    Base() = std::move(url);
}

std::string UrlGenerator::GetImageUrl(const std::string& path, bool preview) {
    // The path "sort/sort7" as a preview gives BaseUrl() + "sort/sort7_480.jpg".
    return Address(path, std::string(preview ? "_480" : "_960") + ImageExtention);
}

std::string UrlGenerator::GetImageUrl(const Models::PuzzleItemModel& puzzle, bool preview) {
    return GetImageUrl(puzzle.path, preview);
}

std::string UrlGenerator::GetPackPreviewUrl(const Models::PuzzlesPackItemModel& pack) {
    return Address(PathCollectionPreviews + Models::ToLowerInvariant(pack.name), ImageExtention);
}

std::string UrlGenerator::GetEventImageUrl(const std::string& name) {
    return Address(name, ImageExtention);
}

bool UrlGenerator::HasRequestError(Engine::WebRequestResult result) {
    using R = Engine::WebRequestResult;
    return result == R::ConnectionError || result == R::ProtocolError || result == R::DataProcessingError;
}

} // namespace Kestrim::Pazzim::Support
