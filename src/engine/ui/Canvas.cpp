/*
 * Reads the canvas components' fields from templates and answers two questions by walking up the
 * parent chain: whether a canvas is a root, and whether the canvas groups let an object react. The
 * fade changes a group's alpha through a tween.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"

namespace Engine::UI {

bool Canvas::isRootCanvas() const {
    // The walk starts at the parent, and a disabled canvas above does not count.
    for (GameObject* p = gameObject()->parent(); p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

void Canvas::Deserialize(TemplateReader& reader) {
    reader.Read("overrideSorting", overrideSorting);
    reader.Read("sortingLayer", sortingLayerName);
    reader.Read("sortingOrder", sortingOrder);
}

void CanvasGroup::Deserialize(TemplateReader& reader) {
    reader.Read("alpha", alpha);
    reader.Read("interactable", interactable);
    reader.Read("blocksRaycasts", blocksRaycasts);
    reader.Read("ignoreParentGroups", ignoreParentGroups);
}

void GraphicRaycaster::Deserialize(TemplateReader& reader) {
    SetEnabled(reader.Bool("enabled", true));
}

bool GroupsAllowInteraction(const GameObject* object) {
    for (const GameObject* o = object; o; o = o->parent()) {
        std::vector<CanvasGroup*> groups;
        o->GetComponents(groups);
        for (CanvasGroup* g : groups) {
            if (!g->isActiveAndEnabled()) continue;
            if (!g->interactable) return false;
            // Groups are asked from the object upwards, so this ends the walk before a blocking
            // ancestor is reached: a non-interactable grandparent has no say once the parent
            // ignores it.
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

TweenHandle DOFade(CanvasGroup* group, float alpha, float duration) {
    return Tweens::To(
        group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha, duration);
}

} // namespace Engine::UI
