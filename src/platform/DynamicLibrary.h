#pragma once
// A shared library opened when it is first needed instead of at program start (every library the
// program is linked with is loaded and relocated before main, and libcurl and SDL_mixer bring
// some forty more with them). Never closed: what it hands out stays valid for the program's life.
#include <initializer_list>
#include <string>

namespace Engine::Platform {

class DynamicLibrary {
public:
    // Opens the first of the names that loads; the error names them all otherwise.
    explicit DynamicLibrary(std::initializer_list<const char*> names);
    bool loaded() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }

    // Sets `function` to the library's function of that name; false (and the error set) if missing.
    template <class F> bool Find(const char* name, F& function) {
        function = reinterpret_cast<F>(Symbol(name));
        return function != nullptr;
    }

private:
    void* Symbol(const char* name);
    void* handle_ = nullptr;
    std::string error_;
};

} // namespace Engine::Platform
