#pragma once
// libcurl failure codes in the engine's error wording ("Cannot resolve destination host", ...).
#include <curl/curl.h>
#include <string>

namespace Engine::Net {

std::string CurlErrorText(CURLcode code);

} // namespace Engine::Net
