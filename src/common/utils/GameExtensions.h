#pragma once
// Helpers on view objects: fitting grid cells to a viewport, removing and re-parenting children,
// and how much of a rectangle the screen shows.
#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"

#include <string>
#include <vector>

namespace Kestrim::Utils {

class GameExtensions {
public:
    // Applies `cellSize` when both sides are non-zero; otherwise keeps the grid's cell width, sets
    // the height to (viewport height - vertical spacing - top and bottom padding) / constraint
    // count, applies that and writes it back into `cellSize`.
    static void FitGridCellSizeByViewportHeight(const Engine::RectTransform& viewport,
                                                Engine::UI::GridLayoutGroup& grid, Engine::Vector2& cellSize);
    // Destroys the direct child named like `child`; logs "RemoveChild: Child Not Exist!" otherwise.
    static void RemoveChild(Engine::GameObject* holder, Engine::GameObject* child);
    static void RemoveChildren(Engine::GameObject* holder); // every child of the holder
    // Destroys the view object of every T found under the holder (inactive ones and the holder too).
    template <class T> static void RemoveChildren(Engine::GameObject* holder) {
        std::vector<T*> found;
        holder->GetComponentsInChildren(found, true);
        for (T* component : found)
            Engine::Object::Destroy(component->gameObject());
    }
    // Re-parents without keeping the world position; resetPositions puts it at anchored (0, 0).
    static void AddChild(Engine::GameObject* parent, Engine::GameObject* child, bool resetPositions);
    static void AddChildWithoutMoving(Engine::GameObject* parent, Engine::GameObject* child);

    // Corners of the rectangle that land on the screen (0 <= x < width, 0 <= y < height).
    static int CountCornersVisibleFrom(const Engine::RectTransform& rect);
    static bool IsFullyVisibleFrom(const Engine::RectTransform& rect) {
        return CountCornersVisibleFrom(rect) == 4;
    }
    static bool IsVisibleFrom(const Engine::RectTransform& rect) { return CountCornersVisibleFrom(rect) > 0; }
};

} // namespace Kestrim::Utils
