/*
 * Converts between file addresses and local paths. Decoding strips the scheme and host, undoes the
 * percent escapes and only then checks the path, so an escaped ".." is caught like a plain one.
 * Encoding escapes the percent sign too, so decoding gives back the same bytes.
 */
#include "engine/net/FileUrl.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace Engine {
namespace {

constexpr std::string_view kScheme = "file://";

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

bool IsFileUrl(std::string_view url) {
    if (url.size() < kScheme.size()) return false;
    // Only `url` is lowered, so kScheme must stay lower case.
    for (size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    return true;
}

std::optional<std::string> FileUrlToPath(std::string_view url) {
    // Drops seven characters without looking at them, so call IsFileUrl first; the min keeps
    // substr from throwing on shorter input.
    std::string_view rest = url.substr(std::min(url.size(), kScheme.size()));
    // Removes 9 of the 10 characters matched, leaving the slash that starts the path.
    if (rest.starts_with("localhost/")) rest.remove_prefix(9);
    if (!rest.starts_with('/')) return std::nullopt;
    std::string path;
    path.reserve(rest.size());
    for (size_t i = 0; i < rest.size(); ++i) {
        // "%20" becomes 2 * 16 + 0 = 32, a space. An incomplete or non-hex escape is kept
        // literally.
        if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 &&
            HexValue(rest[i + 2]) >= 0) {
            path.push_back(static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2])));
            i += 2;
        } else {
            path.push_back(rest[i]);
        }
    }
    if (path.find('\0') != std::string::npos) return std::nullopt; // would cut the path short
    // Whole segments are compared, so a name like "a..b" passes.
    for (const auto& segment : std::filesystem::path(path))
        if (segment == "..") return std::nullopt;
    return path;
}

std::string PathToFileUrl(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::error_code ec;
    const std::filesystem::path given(path);
    // The weak form also accepts a path whose last parts do not exist yet.
    std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(given, ec), ec);
    if (ec) full = std::filesystem::absolute(given, ec).lexically_normal();
    std::string url(kScheme);
    for (char c : full.string()) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url.push_back(c);
        } else {
            url.push_back('%');
            url.push_back(kHex[u >> 4]);
            url.push_back(kHex[u & 15]);
        }
    }
    return url;
}

} // namespace Engine
