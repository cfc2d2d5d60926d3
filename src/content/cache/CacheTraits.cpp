/*
 * Turns a runtime type into the short name used in the caches' failure messages.
 */
#include "content/cache/CacheTraits.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Tamrook::Cache {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Template arguments go first; otherwise the search for the last "::" could stop inside them.
    name = name.substr(0, name.find('<'));
    if (const auto scope = name.rfind("::"); scope != std::string::npos) name.erase(0, scope + 2);
    return name;
}

} // namespace Tamrook::Cache
