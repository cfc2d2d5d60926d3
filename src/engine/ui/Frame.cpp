/*
 * Gathers the view tree in drawing order, fills a freshly cleared draw list from it and passes
 * that to the renderer.
 */
#include "engine/ui/Frame.h"

#include "engine/core/Engine.h"
#include "engine/ui/RenderOrder.h"

namespace Engine::UI {

void BuildFrame(Render::DrawList& list) {
    static RenderOrder order;
    order.Collect();
    list.Clear();
    order.Build(list);
}

void DrawFrame(Render::Renderer& renderer, Render::DrawList& list) {
    BuildFrame(list);
    renderer.Draw(list, Loop::CanvasScale(), kClearColor);
}

} // namespace Engine::UI
