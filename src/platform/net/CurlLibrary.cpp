/*
 * Fills a table of libcurl functions from the shared library, trying the versioned name first, and
 * words the failure for the caller.
 */
#include "platform/net/CurlLibrary.h"

namespace Engine::Platform {

const CurlLibrary* Curl(std::string* error) {
    std::string why;
    const CurlLibrary* library = OpenTable<CurlLibrary>({"libcurl.so.4", "libcurl.so"}, "libcurl", &why,
                                                        [](DynamicLibrary& so, CurlLibrary& table) {
                                                            bool all = true;
                                                            QUILTRA_CURL_FUNCTIONS(QUILTRA_FUNCTION_FIND)
                                                            return all;
                                                        });
    // The prefix keeps this text from being empty, which CurlWorker relies on: an empty
    // unavailable_ means no failure.
    if (!library && error) *error = "HTTP is unavailable: " + why;
    return library;
}

} // namespace Engine::Platform
