#pragma once
// file:// addresses: recognising them and turning them into local paths and back.
#include <string>
#include <string_view>

namespace Engine {

bool IsFileUrl(std::string_view url);
// "file:///a/b%20c" -> "/a/b c"; a "localhost" host is accepted.
std::string FileUrlToPath(std::string_view url);
// "/a/b c" -> "file:///a/b%20c"
std::string PathToFileUrl(std::string_view path);

} // namespace Engine
