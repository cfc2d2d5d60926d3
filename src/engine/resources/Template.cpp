/*
 * Turns a JSON view template into a live object tree in two passes. Builder first walks the
 * document, creating objects and components and queuing each component with a pointer to its JSON
 * values. Template::Instantiate then passes the queue to Deserialize through a TemplateReader, so
 * a path may name an object that comes later in the document. Both passes add to one error count,
 * and a count above zero destroys the tree instead of activating it. Factories have to be
 * registered before a template that names their type is instantiated.
 */
#include "engine/resources/Template.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

#include <limits>
#include <map>

namespace Engine {
namespace {
using json = nlohmann::json;

// A function-local static is built on first use, so a registration made during static
// initialisation of another source file still finds a constructed map.
std::map<std::string, ComponentRegistry::Factory>& Factories() {
    static std::map<std::string, ComponentRegistry::Factory> factories;
    return factories;
}

// A member without copying it (a copy of a deeply nested value would recurse); null when absent.
const json& At(const json& object, const char* key) {
    // Static because the function returns a reference, which has to outlive the call.
    static const json none;
    auto it = object.find(key);
    return it == object.end() ? none : *it;
}

// The pair is taken whole or not at all: [5] or ["a", 2] gives the fallback for both axes.
// Elements after the second are ignored.
Vector2 ReadVec2(const json& v, Vector2 fallback) {
    if (!v.is_array() || v.size() < 2 || !v[0].is_number() || !v[1].is_number()) return fallback;
    return {v[0].get<float>(), v[1].get<float>()};
}

// Each field falls back to its present value, so the function can be applied twice as an overlay.
// If a nested template sets sizeDelta and the including node gives only anchoredPosition, the size
// stays.
void ApplyRect(const json& rect, RectTransform& t) {
    if (!rect.is_object()) return;
    t.anchorMin = ReadVec2(At(rect, "anchorMin"), t.anchorMin);
    t.anchorMax = ReadVec2(At(rect, "anchorMax"), t.anchorMax);
    t.pivot = ReadVec2(At(rect, "pivot"), t.pivot);
    t.anchoredPosition = ReadVec2(At(rect, "anchoredPosition"), t.anchoredPosition);
    t.sizeDelta = ReadVec2(At(rect, "sizeDelta"), t.sizeDelta);
    if (rect.contains("scale") && rect["scale"].is_array()) {
        const auto& s = rect["scale"];
        const Vector2 xy = ReadVec2(s, {1, 1});
        // A missing third element means 1, so [2, 3] becomes (2, 3, 1).
        t.localScale = {xy.x, xy.y, s.size() > 2 && s[2].is_number() ? s[2].get<float>() : 1.f};
    }
    if (rect.contains("rotation") && rect["rotation"].is_number())
        t.localRotation = rect["rotation"].get<float>();
}

// Holds plain pointers, so the document that owns the values must stay alive until Deserialize has
// run.
struct PendingComponent {
    Component* component;
    const json* values;
    GameObject* documentRoot; // what "/" means in its values: the root of the document it is written in
};

// Trees deeper than this are refused: a template that includes itself would otherwise recurse
// until the stack runs out.
constexpr int kMaxDepth = 100;

// State of one Instantiate call. It refers to the template's source string rather than copying it,
// so it must not outlive the template.
struct Builder {
    const std::string& source;
    int errors = 0;
    std::vector<PendingComponent> pending;
    std::vector<TemplatePtr> nested; // keeps nested templates' documents alive while reading

    void Fail(const std::string& message) {
        Debug::LogError(source + ": " + message);
        ++errors;
    }

    // The member of the first of `objects` that has it; one of another type is a load error.
    template <class T> T Member(std::initializer_list<const json*> objects, const char* key, T fallback) {
        // The first object that has the key decides, even if its value has the wrong type: that is
        // an error, and later objects are not tried. Callers therefore list the including node
        // before the nested document.
        for (const json* o : objects) {
            auto it = o->find(key);
            if (it == o->end()) continue;
            if (std::is_same_v<T, bool> ? it->is_boolean() : it->is_string()) return it->template get<T>();
            Fail(std::string("'") + key + "' is not " +
                 (std::is_same_v<T, bool> ? "true or false" : "a text"));
            return fallback;
        }
        return fallback;
    }

    // `documentRoot`: the object built from the root of the document `node` is written in.
    GameObject* Build(const json& node, GameObject* parent, int depth, GameObject* documentRoot) {
        const bool isRoot = depth == 0;
        // The parent is never null here, because only the root call at depth 0 can come without
        // one.
        if (depth > kMaxDepth) {
            Fail("'" + parent->path() + "' has children nested more than " + std::to_string(kMaxDepth) +
                 " levels deep (does a template include itself?)");
            return nullptr;
        }
        // For a node that includes a template, components and children come from the nested
        // document. The node itself contributes only name, rect and active.
        const json* body = &node;
        if (const json& path = At(node, "template"); path.is_string()) {
            TemplatePtr inner = Resources::LoadTemplate(path.get<std::string>());
            if (!inner) {
                Fail("nested template '" + path.get<std::string>() + "' cannot be loaded");
                return nullptr;
            }
            // The local pointer ends with this call, while queued components still point into the
            // nested document until Instantiate has read them.
            nested.push_back(inner);
            body = &inner->document();
        }
        const std::string name = Member<std::string>({&node, body}, "name", "GameObject");
        GameObject* object = GameObject::Create(name, parent);
        if (isRoot) object->SetActive(false); // nothing wakes before every value is read
        // A nested template's paths are its own: "/" is the object built from its root.
        if (isRoot || body != &node) documentRoot = object;
        ApplyRect(At(*body, "rect"), object->transform());
        if (body != &node) ApplyRect(At(node, "rect"), object->transform());
        // The root is skipped here because it must stay inactive; Instantiate reads its flag at
        // the end.
        if (!isRoot) object->SetActive(Member({&node, body}, "active", true));

        // Pending components keep pointers to their values: these are the documents' own nodes.
        if (const json& comps = At(*body, "components"); comps.is_array()) {
            // Taken by reference, since the address of each element is queued below and a copy
            // would be gone after the iteration.
            for (const auto& c : comps) {
                const std::string type = c.is_object() ? Member<std::string>({&c}, "type", "") : "";
                Component* component = ComponentRegistry::Create(type, object);
                if (!component) {
                    Fail("unknown component type '" + type + "' on '" + object->path() + "'");
                    // Carrying on after an error lets one load report further mistakes; the error
                    // count already ensures that the tree is discarded.
                    continue;
                }
                pending.push_back({component, &c, documentRoot});
            }
        }
        if (const json& kids = At(*body, "children"); kids.is_array()) {
            for (const auto& child : kids) {
                if (!child.is_object()) {
                    Fail("a child of '" + object->path() + "' is not an object");
                    continue;
                }
                // The result can be ignored: a child that fails has already raised the error
                // count.
                Build(child, object, depth + 1, documentRoot);
            }
        }
        return object;
    }
};
} // namespace

TemplatePtr Template::Parse(const std::string& text, const std::string& source) {
    std::optional<json> document = Resources::ParseJson(text, source);
    if (!document) return nullptr;
    if (!document->is_object()) {
        Debug::LogError(source + ": a template must be a JSON object");
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not call it.
    return TemplatePtr(new Template(std::move(*document), source));
}

// Builds everything, reads values in the order the components were queued, then either destroys
// the tree or activates it. Every queued component is read even after an error, so the log covers
// them all.
GameObject* Template::Instantiate(GameObject* parent) const {
    Builder builder{source_, 0, {}, {}};
    GameObject* root = builder.Build(document_, parent, 0, nullptr);
    for (const auto& p : builder.pending) {
        if (!p.component) continue;
        // The reader gets the root of the component's own document for "/" paths, and shares the
        // builder's error count so that a bad reference fails the whole instantiation.
        TemplateReader reader(*p.values, p.component->gameObject(), p.documentRoot, source_, &builder.errors);
        // JSON conversions throw on a wrong type, for example a text inside a colour list.
        // Catching here turns that into a counted error and lets the remaining components be read.
        try {
            p.component->Deserialize(reader);
        } catch (const std::exception& e) {
            builder.Fail("values of a component on '" + p.component->gameObject()->path() + "': " + e.what());
        }
    }
    // Read before the error check, so an "active" that is not true or false also fails the load.
    const bool active = builder.Member({&document_}, "active", true);
    if (builder.errors > 0) {
        Object::DestroyImmediate(root);
        return nullptr;
    }
    root->SetActive(active);
    return root;
}

// ---- TemplateReader ----

TemplateReader::TemplateReader(const json& values, GameObject* self, GameObject* root,
                               const std::string& source, int* errors)
    : values_(values), self_(self), root_(root), source_(source), errors_(errors) {}

// An explicit null counts as absent. Getters call this before values_[key], because indexing a
// const JSON object requires the key to exist.
bool TemplateReader::Has(const std::string& key) const {
    return values_.contains(key) && !values_[key].is_null();
}

float TemplateReader::Float(const std::string& key, float fallback) const {
    return Has(key) && values_[key].is_number() ? values_[key].get<float>() : fallback;
}
int TemplateReader::Int(const std::string& key, int fallback) const {
    if (!Has(key) || !values_[key].is_number()) return fallback;
    // Going through double allows a range check before the cast, which would be undefined for
    // values out of range. Fractions are cut towards zero: 2.9 gives 2, while 3000000000 gives the
    // fallback.
    const double value = values_[key].get<double>();
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()
               ? static_cast<int>(value)
               : fallback;
}
bool TemplateReader::Bool(const std::string& key, bool fallback) const {
    return Has(key) && values_[key].is_boolean() ? values_[key].get<bool>() : fallback;
}
std::string TemplateReader::String(const std::string& key, const std::string& fallback) const {
    return Has(key) && values_[key].is_string() ? values_[key].get<std::string>() : fallback;
}
Vector2 TemplateReader::Vec2(const std::string& key, Vector2 fallback) const {
    return Has(key) ? ReadVec2(values_[key], fallback) : fallback;
}
Vector3 TemplateReader::Vec3(const std::string& key, Vector3 fallback) const {
    if (!Has(key) || !values_[key].is_array()) return fallback;
    const auto& v = values_[key];
    // x and y fall back together, z on its own: ["a", 2, 7] keeps the fallback's x and y but takes
    // 7 for z.
    const Vector2 xy = ReadVec2(v, {fallback.x, fallback.y});
    return {xy.x, xy.y, v.size() > 2 && v[2].is_number() ? v[2].get<float>() : fallback.z};
}

// An absent key quietly gives the fallback. A value of the wrong shape gives it too, but also
// counts as a load error.
Color TemplateReader::ColorValue(const std::string& key, Color fallback) const {
    if (!Has(key)) return fallback;
    const auto& v = values_[key];
    if (v.is_array() && v.size() >= 3) {
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                v.size() > 3 ? v[3].get<float>() : 1.f};
    }
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            try {
                // "#FF8000" parses to 0xFF8000; shifts of 16, 8 and 0 give 255, 128 and 0, so
                // about (1, 0.5, 0) with alpha 1. With eight digits alpha is the lowest byte and
                // the colours move up by 8 bits.
                const unsigned long value = std::stoul(s.substr(1), nullptr, 16);
                const bool alpha = s.size() == 9;
                const auto byte = [&](int shift) {
                    return static_cast<float>((value >> shift) & 0xff) / 255.f;
                };
                return alpha ? Color(byte(24), byte(16), byte(8), byte(0))
                             : Color(byte(16), byte(8), byte(0), 1);
            } catch (const std::exception&) {
            }
        }
    }
    Error("'" + key + "' is not a colour");
    return fallback;
}

// Elements that are not texts are dropped, so positions in the result can differ from those in the
// document.
std::vector<std::string> TemplateReader::Strings(const std::string& key) const {
    std::vector<std::string> out;
    if (Has(key) && values_[key].is_array())
        for (const auto& s : values_[key])
            if (s.is_string()) out.push_back(s.get<std::string>());
    return out;
}

std::vector<float> TemplateReader::Floats(const std::string& key) const {
    std::vector<float> out;
    if (Has(key) && values_[key].is_array())
        for (const auto& s : values_[key])
            if (s.is_number()) out.push_back(s.get<float>());
    return out;
}

// "/" is the document root, "/Panel/Title" is searched from that root and "Title" from the
// component's own object. An empty or non-text path gives null without an error, which makes
// references optional; a path that finds nothing is a load error.
GameObject* TemplateReader::ResolvePath(const json& path, const std::string& key) const {
    if (!path.is_string()) return nullptr;
    const std::string p = path.get<std::string>();
    if (p.empty()) return nullptr;
    GameObject* found = p[0] == '/' ? (p.size() == 1 ? root_ : root_->Find(p.substr(1))) : self_->Find(p);
    if (!found) Error("'" + key + "': no object at path '" + p + "' from '" + self_->path() + "'");
    return found;
}

GameObject* TemplateReader::Object(const std::string& key) const {
    return ResolvePath(Has(key) ? values_[key] : json(), key);
}

SpritePtr TemplateReader::Sprite(const std::string& key) const {
    const std::string ref = String(key);
    if (ref.empty()) return nullptr;
    SpritePtr sprite = Resources::LoadSprite(ref);
    // Not counted as a load error, unlike a missing template or object: the tree is still built,
    // with a null sprite.
    if (!sprite) AssetError("sprite '" + ref + "' (" + key + ") cannot be loaded");
    return sprite;
}

// Accepts a plain path or an object with a "template" member. The template is only loaded here,
// not instantiated.
TemplatePtr TemplateReader::TemplateRef(const std::string& key) const {
    if (!Has(key)) return nullptr;
    const auto& v = values_[key];
    const std::string path = v.is_object()   ? v.value("template", "")
                             : v.is_string() ? v.get<std::string>()
                                             : "";
    if (path.empty()) return nullptr;
    TemplatePtr t = Resources::LoadTemplate(path);
    if (!t) Error("'" + key + "': template '" + path + "' cannot be loaded");
    return t;
}

std::function<void()> TemplateReader::ResolveAction(const std::string& path, const std::string& method,
                                                    const std::string& key) const {
    // The target is resolved at load time, so a wrong path fails the instantiation. An empty path
    // means the document root, not the component's own object.
    GameObject* target = ResolvePath(json(path.empty() ? "/" : path), key);
    if (!target) return nullptr;
    // The method is looked up when the event fires: controllers register actions when they wake.
    return [ref = Engine::Ref<GameObject>(target), method, source = source_] {
        GameObject* t = ref.get();
        if (!t) return;
        for (const auto& c : t->components())
            if (auto action = c->FindAction(method)) {
                action();
                // The first component that offers the action wins. Returning at once also avoids
                // continuing over a component list that the action may have changed.
                return;
            }
        Debug::LogError(source + ": no action '" + method + "' on '" + t->path() + "'");
    };
}

void TemplateReader::Error(const std::string& message) const {
    Debug::LogError(source_ + ": " + message);
    // Without a counter the error is only logged.
    if (errors_) ++*errors_;
}

void TemplateReader::AssetError(const std::string& message) const {
    Debug::LogError(source_ + ": " + message);
}

// ---- ComponentRegistry ----

void ComponentRegistry::Add(const std::string& typeName, Factory factory) {
    // Registering a name again replaces the earlier factory.
    Factories()[typeName] = std::move(factory);
}

// Logs nothing for an unknown type; Builder reports it together with the object's path.
Component* ComponentRegistry::Create(const std::string& typeName, GameObject* object) {
    auto it = Factories().find(typeName);
    return it == Factories().end() ? nullptr : it->second(object);
}

bool ComponentRegistry::Has(const std::string& typeName) {
    return Factories().count(typeName) > 0;
}

} // namespace Engine
