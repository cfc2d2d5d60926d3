/*
 * Maintains the tree of view objects: each parent owns its children and components, while
 * SceneManager holds the roots. Changes to activity or parentage flow down the tree and are
 * reported to Lifecycle for the behaviours on the way. Those callbacks can alter the tree, so
 * loops that trigger them walk weak snapshots instead of the live lists. Destruction takes a
 * subtree apart from the leaves up and hands the detached objects to ObjectRegistry.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"

#include <algorithm>

namespace Engine {
namespace {
// Raised when objects are created, released, reordered or switched on or off, so a caller can
// compare it with a saved number to notice a change. Attaching a component does not raise it.
uint64_t version = 1;

// Weak references let the caller go on after a callback destroys or moves a child; an entry whose
// object is gone tests false.
std::vector<Ref<GameObject>> Snapshot(const std::vector<std::unique_ptr<GameObject>>& children) {
    std::vector<Ref<GameObject>> refs;
    refs.reserve(children.size());
    for (const auto& c : children)
        refs.emplace_back(c.get());
    return refs;
}

std::vector<Ref<Behaviour>> Behaviours(const std::vector<std::unique_ptr<Component>>& components) {
    std::vector<Ref<Behaviour>> refs;
    for (const auto& c : components)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) refs.emplace_back(b);
    return refs;
}
} // namespace

uint64_t GameObject::structureVersion() {
    return version;
}

GameObject::GameObject(const std::string& name) : name_(name) {}

GameObject::~GameObject() {
    // Components first: their destructors may still look at this object.
    components_.clear();
    children_.clear();
}

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    std::unique_ptr<GameObject> object(new GameObject(name));
    GameObject* raw = object.get();
    ++version;
    if (parent) {
        raw->parent_ = parent;
        raw->scene_ = parent->scene_;
        // Copied directly, without callbacks, since a new object has no behaviours to tell yet.
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(object));
    } else {
        raw->scene_ = SceneManager::activeScene();
        SceneManager::AddRoot(std::move(object));
    }
    return raw;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    ++version;
    // A root has no parent to hold it back, so its own flag decides.
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // Nothing below can change if this object's effective state stays the same, so the walk ends
    // here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Ref<GameObject> self(this);
    for (auto& b : Behaviours(components_)) {
        if (!b || !self) continue;
        // An earlier callback may have switched this object off again; the remaining behaviours
        // must then not be told they are active.
        if (now && activeInHierarchy_)
            Lifecycle::Activated(b.get());
        else if (!now)
            Lifecycle::Deactivated(b.get());
    }
    // Passes the current state instead of the one computed above, because the callbacks may have
    // changed it.
    for (auto& child : Snapshot(children_))
        if (child && self) child->UpdateActiveInHierarchy(activeInHierarchy_);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    if (auto* b = dynamic_cast<Behaviour*>(raw)) Lifecycle::Attached(b);
}

void GameObject::DetachComponent(Component* component) {
    // Reported while the component is still attached, so its object can still be reached.
    if (auto* b = dynamic_cast<Behaviour*>(component)) Lifecycle::Destroying(b);
    auto it = std::find_if(components_.begin(), components_.end(),
                           [component](const auto& c) { return c.get() == component; });
    if (it == components_.end()) return;
    // Ownership leaves the list before the entry is erased; otherwise the erase would delete a
    // component whose own DestroyNow may still be running.
    std::unique_ptr<Component> owned = std::move(*it);
    components_.erase(it);
    owned->Unregister();
    ObjectRegistry::Bury(std::move(owned));
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

int GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : SceneManager::roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : SceneManager::mutableRoots();
    const int current = GetSiblingIndex();
    if (current < 0) return;
    // The check above proves the list holds this object, so the upper bound is at least 0.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == current) return;
    auto owned = std::move(list[static_cast<size_t>(current)]);
    list.erase(list.begin() + current);
    // Because the object was taken out first, index is its final position: moving A to 2 in A, B,
    // C leaves B, C and then gives B, C, A.
    list.insert(list.begin() + index, std::move(owned));
    ++version;
}

void GameObject::SetAsLastSibling() {
    const auto& list = parent_ ? parent_->children_ : SceneManager::roots();
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

// Detaches the object from its parent or the roots and gives ownership to the caller, who must
// store it or the object is deleted. Null means that it was not in the list.
std::unique_ptr<GameObject> GameObject::Release() {
    ++version;
    if (!parent_) return SceneManager::RemoveRoot(this);
    auto& list = parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& c) { return c.get() == this; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    return owned;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    // Moving an object under itself or a descendant would form a cycle that no root reaches.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // World values must be read before Release, as they depend on the old parent.
    const Vector3 worldPos = transform_.position();
    const Vector3 worldScale = transform_.lossyScale();
    const float worldRot = transform_.eulerZ();
    std::unique_ptr<GameObject> owned = Release();
    if (!owned) return;
    if (parent) {
        parent_ = parent;
        scene_ = parent->scene_;
        parent->children_.push_back(std::move(owned));
    } else {
        SceneManager::AddRoot(std::move(owned));
    }
    if (worldPositionStays) {
        const Vector3 parentScale = parent ? parent->transform_.lossyScale() : Vector3::one();
        const float parentRot = parent ? parent->transform_.eulerZ() : 0.f;
        // World scale 2 under a parent of scale 4 becomes local 0.5; a parent scale of 0 keeps the
        // world value to avoid dividing by zero.
        transform_.localScale = {parentScale.x ? worldScale.x / parentScale.x : worldScale.x,
                                 parentScale.y ? worldScale.y / parentScale.y : worldScale.y, worldScale.z};
        transform_.localRotation = worldRot - parentRot;
        transform_.SetPosition(worldPos);
    }
    // The new parent may be active where the old one was not, or the reverse, so behaviours are
    // told after the move is complete.
    UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

// Follows the path one segment at a time from this object: "../b" means a sibling named b. Empty
// segments and "." stay in place, so an empty path returns this object. Going above a root or
// missing a name gives null.
GameObject* GameObject::Find(const std::string& path) const {
    const GameObject* current = this;
    size_t start = 0;
    while (current && start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..")
            current = current->parent_;
        else if (!part.empty() && part != ".") {
            const GameObject* next = nullptr;
            // The first matching child is taken with no backtracking, so a later sibling of the
            // same name is not searched.
            for (const auto& c : current->children_)
                if (c->name_ == part && !c->destroyRequested()) {
                    next = c.get();
                    break;
                }
            current = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(current);
}

// Searches depth first and includes this object, so a match deep in the first child wins over the
// second child itself.
GameObject* GameObject::FindDeep(const std::string& name) {
    if (name_ == name) return this;
    for (const auto& c : children_)
        if (GameObject* found = c->FindDeep(name)) return found;
    return nullptr;
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

GameObject* GameObject::root() {
    GameObject* r = this;
    while (r->parent_)
        r = r->parent_;
    return r;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

void GameObject::DontDestroyOnLoad() {
    // The object becomes a root, with its world placement kept, before it is marked.
    if (parent_) SetParent(nullptr, true);
    survives_ = true;
}

void GameObject::DestroyNow() {
    // Unregister below clears the slot, which makes a repeated call harmless.
    if (slot() == 0) return; // already being taken apart
    // Lifecycle first, for the whole subtree, while the tree is intact.
    const bool wasActive = activeInHierarchy_;
    if (wasActive) {
        activeSelf_ = false;
        UpdateActiveInHierarchy(false);
    }
    // Each child removes itself from children_ through Release, which would invalidate a loop over
    // the live list.
    for (auto& child : Snapshot(children_))
        if (child) child->DestroyNow();
    for (auto& b : Behaviours(components_))
        if (b) Lifecycle::Destroying(b.get());
    for (auto& c : components_)
        c->Unregister();
    Unregister();
    // The components stay inside the object and are buried along with it.
    if (auto owned = Release()) ObjectRegistry::Bury(std::move(owned));
}

} // namespace Engine
