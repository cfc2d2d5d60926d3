#pragma once
// One frame's drawing for a back end: collects the view tree in drawing order and draws it with
// the back end's renderer. Both back ends use it, so they draw exactly the same.
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

namespace Engine::UI {

inline constexpr Color kClearColor{0.08f, 0.09f, 0.11f, 1};

void BuildFrame(Render::DrawList& list);
// Builds and draws the current view tree.
void DrawFrame(Render::Renderer& renderer, Render::DrawList& list);

} // namespace Engine::UI
