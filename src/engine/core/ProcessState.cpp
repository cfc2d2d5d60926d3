/*
 * Keeps a function-local list of named reset functions. Add fills or updates it by name, ResetAll
 * runs it front to back, and Names reports it in the same order.
 */
#include "engine/core/ProcessState.h"

#include <algorithm>
#include <utility>

namespace Engine::ProcessState {
namespace {
struct Entry {
    std::string name;
    std::function<void()> reset;
};
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
} // namespace

void Add(const std::string& name, std::function<void()> reset) {
    auto& entries = Entries();
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
    if (it != entries.end())
        it->reset = std::move(reset);
    else
        entries.push_back({name, std::move(reset)});
}

void ResetAll() {
    // A reset may list more state (a registration run from a reset); walk by index.
    for (size_t i = 0; i < Entries().size(); ++i) {
        // The function is copied before the call because a reset that adds an entry can reallocate
        // the list and move the stored one.
        const auto reset = Entries()[i].reset;
        if (reset) reset();
    }
}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& e : Entries())
        names.push_back(e.name);
    return names;
}

} // namespace Engine::ProcessState
