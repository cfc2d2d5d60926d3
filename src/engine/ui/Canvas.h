#pragma once
// A canvas: the root of a UI tree, or a nested one that overrides sorting so its graphics are
// drawn (and hit) in the order its sorting layer and order give, instead of in hierarchy order.
#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"

#include <string>

namespace Engine::UI {

class Canvas : public Behaviour {
public:
    bool overrideSorting = false;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // A canvas with no canvas above it always sorts by its own layer and order.
    bool isRootCanvas() const;
    bool sortsItself() const { return overrideSorting || isRootCanvas(); }
    void Deserialize(TemplateReader& reader) override;
};

// Alpha, interactivity and hit blocking for a whole subtree.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    void Deserialize(TemplateReader& reader) override;
};

// Switches pointer hits on and off for the graphics of its canvas (the subtree it sits on).
class GraphicRaycaster : public Behaviour {
public:
    void Deserialize(TemplateReader& reader) override;
};

// Whether selectables below this object may react: every canvas group up the chain allows it.
bool GroupsAllowInteraction(const GameObject* object);

TweenHandle DOFade(CanvasGroup* group, float alpha, float duration);

} // namespace Engine::UI
