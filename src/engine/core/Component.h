#pragma once
// A component attached to a view object. Controllers register named actions that template
// listeners (a button's click, say) can call.
#include "engine/core/Object.h"

#include <functional>
#include <map>
#include <string>

namespace Engine {

class GameObject;
class RectTransform;
class TemplateReader;

class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    RectTransform& transform() const;
    const std::string& name() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Reads the component's values from a template; references are resolved by the reader.
    virtual void Deserialize(TemplateReader&) {}

    // Named actions for listeners written in templates.
    void RegisterAction(const std::string& name, std::function<void()> action);
    std::function<void()> FindAction(const std::string& name) const;

protected:
    Component() = default;
    void DestroyNow() override;

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    std::map<std::string, std::function<void()>> actions_;
};

} // namespace Engine
