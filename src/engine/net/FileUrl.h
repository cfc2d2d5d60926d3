#pragma once
// file:// addresses: recognising them and turning them into local paths and back.
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

bool IsFileUrl(std::string_view url);
// "file:///a/b%20c" -> "/a/b c"; a "localhost" host is accepted. Addresses that could reach
// outside the folder they name are refused (nullopt): a relative path or another host, a ".."
// segment, a NUL byte (also percent-encoded).
std::optional<std::string> FileUrlToPath(std::string_view url);
// "/a/b c" -> "file:///a/b%20c". The path is first made absolute and canonical, so a relative
// path (a file named on the command line) gives the address of the same file from anywhere.
std::string PathToFileUrl(std::string_view path);

} // namespace Engine
