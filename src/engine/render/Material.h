#pragma once
// A material: a named bag of shader-style properties (textures, floats, vectors) that game code
// sets and drawing code reads, and the per-object property block that overrides them.
#include "engine/core/Math.h"
#include "engine/texture/Texture2D.h"

#include <map>
#include <memory>
#include <string>

namespace Engine {

class MaterialPropertyBlock {
public:
    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    void SetVector(const std::string& name, Color v) { vectors_[name] = v; }
    void SetTexture(const std::string& name, TexturePtr t) { textures_[name] = std::move(t); }
    bool HasFloat(const std::string& name) const { return floats_.count(name) != 0; }
    bool HasVector(const std::string& name) const { return vectors_.count(name) != 0; }
    float GetFloat(const std::string& name, float fallback = 0) const;
    Color GetVector(const std::string& name, Color fallback = {0, 0, 0, 0}) const;
    TexturePtr GetTexture(const std::string& name) const;
    void Clear();
    bool empty() const { return floats_.empty() && vectors_.empty() && textures_.empty(); }

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> vectors_;
    std::map<std::string, TexturePtr> textures_;
};

class Material : public MaterialPropertyBlock {
public:
    explicit Material(std::string name = "Default") : name(std::move(name)) {}
    std::string name;
    // The shared material of that name (created on first use), as templates refer to materials.
    static std::shared_ptr<Material> Named(const std::string& name);
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace Engine
