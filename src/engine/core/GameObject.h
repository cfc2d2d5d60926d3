#pragma once
// A view object: a named node of the view tree with an active flag, an ordered list of children,
// a rect transform and components. The tree owns its objects; hold Ref<GameObject> elsewhere.
#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject final : public Object {
public:
    // Creates an object under parent, or as a root of the current scene.
    static GameObject* Create(const std::string& name = "GameObject", GameObject* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    RectTransform& transform() { return transform_; }
    const RectTransform& transform() const { return transform_; }

    // Tree.
    GameObject* parent() const { return parent_; }
    void SetParent(GameObject* parent, bool worldPositionStays = false);
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    GameObject* Find(const std::string& path) const; // "A/B/C" below this object; null when missing
    GameObject* FindDeep(const std::string& name);   // first object of that name in the subtree
    std::string path() const;                        // names from the root, joined with '/'
    GameObject* root();
    bool IsChildOf(const GameObject* ancestor) const;

    // Components.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) return t;
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) out.push_back(t);
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (const auto& child : children_)
            child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

    // Survives scene loads (only for root objects; a child is moved to the root first).
    void DontDestroyOnLoad();
    bool survivesSceneLoad() const { return survives_; }
    int scene() const { return scene_; }

    // Counter bumped whenever the subtree's structure, order or activation changes (for caches).
    static uint64_t structureVersion();

protected:
    void DestroyNow() override;

private:
    friend class Component;
    friend class SceneManager;
    explicit GameObject(const std::string& name);
    void Attach(std::unique_ptr<Component> component);
    void DetachComponent(Component* component);
    void UpdateActiveInHierarchy(bool parentActive);
    std::unique_ptr<GameObject> Release(); // takes this object out of its parent or the scene

    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool survives_ = false;
    int scene_ = 0;
    GameObject* parent_ = nullptr;
    RectTransform transform_{this};
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

} // namespace Engine
