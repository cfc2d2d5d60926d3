#pragma once
// The libcurl functions the HTTP back end calls, from libcurl opened on the first transfer.
#include "platform/DynamicLibrary.h"

#include <curl/curl.h>

#include <string>

namespace Engine::Platform {

// clang-format off
#define QUILTRA_CURL_FUNCTIONS(X)                                                                  \
    X(curl_global_init) X(curl_easy_init) X(curl_easy_cleanup) X(curl_easy_setopt)                 \
    X(curl_easy_getinfo) X(curl_slist_append) X(curl_slist_free_all) X(curl_multi_init)            \
    X(curl_multi_cleanup) X(curl_multi_add_handle) X(curl_multi_remove_handle)                     \
    X(curl_multi_perform) X(curl_multi_info_read) X(curl_multi_poll) X(curl_multi_wakeup)
// clang-format on

struct CurlLibrary {
    QUILTRA_CURL_FUNCTIONS(QUILTRA_FUNCTION_MEMBER)
};

// Opens libcurl once (any thread); null, with `error` saying why, when it or a function is missing.
const CurlLibrary* Curl(std::string* error = nullptr);

} // namespace Engine::Platform
