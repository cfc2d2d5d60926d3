/*
 * Tries the library names in order, keeps the first handle and records why a load or lookup
 * failed.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

namespace Engine::Platform {

DynamicLibrary::DynamicLibrary(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (handle_) return;
        // dlerror() clears its message when read, so it is called once and kept.
        const char* why = dlerror();
        error_ += (error_.empty() ? "" : "; ") + std::string(why ? why : name);
    }
}

void* DynamicLibrary::Symbol(const char* name) {
    void* symbol = handle_ ? dlsym(handle_, name) : nullptr;
    if (!symbol) error_ = std::string("no function ") + name + (handle_ ? "" : " (library not loaded)");
    return symbol;
}

} // namespace Engine::Platform
