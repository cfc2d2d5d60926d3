/*
 * Keeps one shared list of names whose positions serve as sort indices. Adding a name leaves
 * earlier indices alone, but SetLayers can renumber them.
 */
#include "engine/ui/SortingLayer.h"

#include <algorithm>

namespace Engine::SortingLayer {
namespace {
std::vector<std::string>& List() {
    static std::vector<std::string> list{"Background",      "Default", "PuzzlesOnField",
                                         "SelectedPuzzles", "UI",      "TopLayer"};
    return list;
}
} // namespace

void SetLayers(const std::vector<std::string>& names) {
    List() = names;
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        List().insert(List().begin(), "Default");
}

int IndexOf(const std::string& name) {
    auto& list = List();
    // An empty name looks up "Default", which the list always holds, so it is never added.
    auto it = std::find(list.begin(), list.end(), name.empty() ? std::string("Default") : name);
    if (it != list.end()) return static_cast<int>(it - list.begin());
    list.push_back(name);
    return static_cast<int>(list.size()) - 1;
}

const std::vector<std::string>& layers() {
    return List();
}

} // namespace Engine::SortingLayer
