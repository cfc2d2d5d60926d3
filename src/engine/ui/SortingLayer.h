#pragma once
// Named sorting layers, drawn in list order (later layers on top). Unknown names are added on top
// the first time they are used.
#include <string>
#include <vector>

namespace Engine::SortingLayer {
void SetLayers(const std::vector<std::string>& names); // replaces the list; "Default" is kept
int IndexOf(const std::string& name);
const std::vector<std::string>& layers();
} // namespace Engine::SortingLayer
