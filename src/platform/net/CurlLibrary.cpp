#include "platform/net/CurlLibrary.h"

#include "platform/DynamicLibrary.h"

#include <string>

namespace Engine::Platform {

const CurlLibrary* Curl(std::string* error) {
    static std::string why;
    static const CurlLibrary* library = []() -> const CurlLibrary* {
        static DynamicLibrary so({"libcurl.so.4", "libcurl.so"});
        static CurlLibrary functions;
        bool all = so.loaded();
#define QUILTRA_CURL_FIND(name) all = all && so.Find(#name, functions.name);
        QUILTRA_CURL_FUNCTIONS(QUILTRA_CURL_FIND)
#undef QUILTRA_CURL_FIND
        why = so.error();
        return all ? &functions : nullptr;
    }();
    if (!library && error) *error = "HTTP is unavailable: libcurl cannot be opened (" + why + ")";
    return library;
}

} // namespace Engine::Platform
