#pragma once
// View templates: JSON documents describing a view tree (see docs/formats.md). Instantiating one
// builds the tree, creates components from the registry by type name, lets each read its values
// and resolve its references, then activates the tree (Awake, OnEnable).
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/texture/Sprite.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Template;
using TemplatePtr = std::shared_ptr<const Template>;

class Template {
public:
    // Parses a template; on failure returns null and logs an error naming the file and place.
    static TemplatePtr Parse(const std::string& text, const std::string& source);
    const std::string& source() const { return source_; }
    const nlohmann::json& document() const { return document_; }

    // Builds the tree under parent (or as a scene root). Returns null (and logs each error) when a
    // component type is unknown or a reference does not resolve; nothing half-built stays behind.
    GameObject* Instantiate(GameObject* parent = nullptr) const;

private:
    Template(nlohmann::json document, std::string source)
        : document_(std::move(document)), source_(std::move(source)) {}
    nlohmann::json document_;
    std::string source_;
};

// What a component sees of its template values while it reads them.
class TemplateReader {
public:
    TemplateReader(const nlohmann::json& values, GameObject* self, GameObject* root,
                   const std::string& source, int* errors = nullptr);

    const nlohmann::json& values() const { return values_; }
    GameObject* self() const { return self_; }
    bool Has(const std::string& key) const;

    float Float(const std::string& key, float fallback = 0) const;
    int Int(const std::string& key, int fallback = 0) const;
    bool Bool(const std::string& key, bool fallback = false) const;
    std::string String(const std::string& key, const std::string& fallback = "") const;
    Vector2 Vec2(const std::string& key, Vector2 fallback = {}) const;
    Vector3 Vec3(const std::string& key, Vector3 fallback = {}) const;
    Color ColorValue(const std::string& key,
                     Color fallback = Color::white()) const; // "#RRGGBB[AA]" or [r,g,b,a]
    std::vector<std::string> Strings(const std::string& key) const;
    std::vector<float> Floats(const std::string& key) const;

    // An object by path (relative to self; "/" starts at the template root). Errors if missing.
    GameObject* Object(const std::string& key) const;
    template <class T> void Ref(const std::string& key, Engine::Ref<T>& out) const {
        out = Find<T>(values_.contains(key) ? values_.at(key) : nlohmann::json(), key);
    }
    template <class T> void Refs(const std::string& key, std::vector<Engine::Ref<T>>& out) const {
        out.clear();
        if (!values_.contains(key) || !values_.at(key).is_array()) return;
        for (const auto& item : values_.at(key))
            out.emplace_back(Find<T>(item, key));
    }
    // A reference the component cannot work without: a template that lacks the key fails to load
    // too, with an error naming the template, the object and the key.
    template <class T> void Required(const std::string& key, Engine::Ref<T>& out) const {
        if (!Has(key))
            Error("'" + self_->path() + "' needs '" + key + "'");
        else
            Ref(key, out);
    }
    SpritePtr Sprite(const std::string& key) const; // errors (naming it) if it cannot load
    TemplatePtr TemplateRef(const std::string& key) const;
    // Persistent listeners: [ { "target": path, "method": name } ].
    template <class... A> void Listeners(const std::string& key, UnityEvent<A...>& event) const {
        if (!values_.contains(key) || !values_.at(key).is_array()) return;
        for (const auto& item : values_.at(key)) {
            typename UnityEvent<A...>::Persistent p;
            p.targetPath = item.value("target", "");
            p.method = item.value("method", "");
            p.action = ResolveAction(p.targetPath, p.method, key);
            event.AddPersistent(std::move(p));
        }
    }
    void Error(const std::string& message) const;      // a load error: instantiation fails
    void AssetError(const std::string& message) const; // logged, the rest still loads (missing sprite)

private:
    template <class T> T* Find(const nlohmann::json& path, const std::string& key) const {
        GameObject* o = ResolvePath(path, key);
        if (!o) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return o;
        } else {
            T* c = o->GetComponent<T>();
            if (!c) Error("'" + key + "': object '" + o->name() + "' has no component of the expected type");
            return c;
        }
    }
    GameObject* ResolvePath(const nlohmann::json& path, const std::string& key) const;
    std::function<void()> ResolveAction(const std::string& path, const std::string& method,
                                        const std::string& key) const;

    const nlohmann::json& values_;
    GameObject* self_;
    GameObject* root_;
    const std::string& source_;
    int* errors_;
};

// Creates components by type name.
namespace ComponentRegistry {
using Factory = std::function<Component*(GameObject*)>;
void Add(const std::string& typeName, Factory factory);
template <class T> void Add(const std::string& typeName) {
    Add(typeName, [](GameObject* o) -> Component* { return o->AddComponent<T>(); });
}
Component* Create(const std::string& typeName, GameObject* object); // null when unknown
bool Has(const std::string& typeName);
} // namespace ComponentRegistry

} // namespace Engine
