/*
 * Forwards placement and name to the owning view object and keeps a map of named actions, in which
 * registering a name again replaces the earlier action.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace Engine {

RectTransform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}

void Component::RegisterAction(const std::string& name, std::function<void()> action) {
    actions_[name] = std::move(action);
}

std::function<void()> Component::FindAction(const std::string& name) const {
    auto it = actions_.find(name);
    // An unknown name yields an empty function, so test the result before calling it.
    return it == actions_.end() ? nullptr : it->second;
}

void Component::DestroyNow() {
    if (gameObject_) gameObject_->DetachComponent(this);
}

} // namespace Engine
