#pragma once
// The one list of process-wide state: every class-wide value, registry entry, hook and flag that
// lives for the whole process is listed here under a name, with the function that puts it back to
// its start value. The engine lists its own state in Engine::Init; each game folder lists its state
// in its registration function. ResetAll is for test fixtures: the game never calls it, and a scene
// load resets none of it (what survives a scene load is exactly this list plus the objects marked
// to survive).
#include <functional>
#include <string>
#include <vector>

namespace Engine::ProcessState {

// Lists one piece of state; a name already listed keeps its place and takes the new reset.
void Add(const std::string& name, std::function<void()> reset);
// Puts every listed piece back, in the order they were listed (the engine's first, starting
// with the view tree, so that no object outlives what it relies on).
void ResetAll();
std::vector<std::string> Names(); // in the order listed

} // namespace Engine::ProcessState
