/*
 * Sizes grid cells, edits the child lists of view objects and counts the corners of a rectangle
 * that fall on the screen. The visibility tests in the header rest on that corner count, which
 * looks at corners and not at overlap.
 */
#include "common/utils/GameExtensions.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Kestrim::Utils {

void GameExtensions::FitGridCellSizeByViewportHeight(const Engine::RectTransform& viewport,
                                                     Engine::UI::GridLayoutGroup& grid,
                                                     Engine::Vector2& cellSize) {
    // cellSize is both input and result: the first call with a zero side stores the computed size,
    // and later calls with both sides set apply it without measuring the viewport again. Zero a
    // side to have it measured anew.
    if (cellSize.x != 0 && cellSize.y != 0) {
        grid.cellSize = cellSize;
        return;
    }
    const float count = static_cast<float>(grid.constraintCount > 0 ? grid.constraintCount : 1);
    const float height =
        (viewport.rect().height - grid.spacing.y - grid.padding.top - grid.padding.bottom) / count;
    // With height 500, spacing 10, paddings of 20 and 20 and a count of 2, each cell is (500 - 10
    // - 40) / 2 = 225 high.
    grid.cellSize = {grid.cellSize.x, height};
    cellSize = grid.cellSize;
}

void GameExtensions::RemoveChild(Engine::GameObject* holder, Engine::GameObject* child) {
    // A null holder or child ends like a missing child, with the log line only.
    if (holder && child) {
        for (const auto& c : holder->children())
            if (c->name() == child->name()) {
                Engine::Object::Destroy(child);
                return;
            }
    }
    Engine::Debug::Log("RemoveChild: Child Not Exist!");
}

void GameExtensions::RemoveChildren(Engine::GameObject* holder) {
    // Counting down keeps the remaining indices valid whether or not Destroy detaches a child at
    // once.
    for (int i = holder->childCount() - 1; i >= 0; --i)
        Engine::Object::Destroy(holder->GetChild(i));
}

void GameExtensions::AddChild(Engine::GameObject* parent, Engine::GameObject* child, bool resetPositions) {
    child->SetParent(parent, false);
    if (resetPositions) child->transform().anchoredPosition = {0, 0};
}

void GameExtensions::AddChildWithoutMoving(Engine::GameObject* parent, Engine::GameObject* child) {
    child->SetParent(parent, true);
}

int GameExtensions::CountCornersVisibleFrom(const Engine::RectTransform& rect) {
    Engine::Vector2 corners[4];
    rect.GetWorldCorners(corners);
    const Engine::Backend* backend = Engine::Loop::backend();
    // Without a backend the screen size is worked out from the reference resolution and the canvas
    // scale.
    const Engine::Vector2 screen =
        backend ? backend->ScreenSize() : Engine::Loop::referenceResolution() * Engine::Loop::CanvasScale();
    int visible = 0;
    for (const auto& corner : corners) {
        Engine::Vector2 p = Engine::Loop::CanvasToScreen(corner);
        if (p.x >= 0 && p.x < screen.x && p.y >= 0 && p.y < screen.y) ++visible;
    }
    return visible;
}

} // namespace Kestrim::Utils
