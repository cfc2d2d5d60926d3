#pragma once
// HTTP on libcurl: one network thread drives every transfer through a multi handle.
#include "engine/net/HttpTransport.h"

namespace Engine::Platform {
std::unique_ptr<Net::HttpTransport> CreateCurlTransport();
} // namespace Engine::Platform
