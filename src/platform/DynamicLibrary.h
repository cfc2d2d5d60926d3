#pragma once
// A shared library opened when it is first needed instead of at program start (every library the
// program is linked with is loaded and relocated before main, and libcurl and SDL_mixer bring
// some forty more with them). Never closed: what it hands out stays valid for the program's life.
#include <initializer_list>
#include <string>
#include <utility>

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

// A table of a library's functions, declared from a list of their names:
//   struct Table { QUILTRA_FUNCTIONS(QUILTRA_FUNCTION_MEMBER) };
#define QUILTRA_FUNCTION_MEMBER(name) decltype(&::name) name = nullptr;
// Inside a `fill` given to OpenTable (a library `so`, a table `table`, a bool `all`):
#define QUILTRA_FUNCTION_FIND(name) all = all && so.Find(#name, table.name);

// Opens the library and fills the table once per table type; null, with `error` set to `what`
// and the reason, when the library or one of its functions is missing.
template <class Table, class Fill>
const Table* OpenTable(std::initializer_list<const char*> names, const char* what, std::string* error,
                       Fill fill) {
    static std::string why;
    static const Table* opened = [&]() -> const Table* {
        static DynamicLibrary so(names);
        static Table table;
        const bool all = so.loaded() && fill(so, table);
        why = so.error();
        return all ? &table : nullptr;
    }();
    if (!opened && error) *error = std::string(what) + " cannot be opened (" + why + ")";
    return opened;
}

} // namespace Engine::Platform
