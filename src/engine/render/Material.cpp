/*
 * Looks up named material properties, giving a fallback or null for a missing name, and keeps the
 * table of shared materials.
 */
#include "engine/render/Material.h"

namespace Engine {

float MaterialPropertyBlock::GetFloat(const std::string& name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

Color MaterialPropertyBlock::GetVector(const std::string& name, Color fallback) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? fallback : it->second;
}

TexturePtr MaterialPropertyBlock::GetTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

void MaterialPropertyBlock::Clear() {
    floats_.clear();
    vectors_.clear();
    textures_.clear();
}

// The table lives as long as the program and returns the same object for the same name, so a
// property set through one holder is seen by all the others.
std::shared_ptr<Material> Material::Named(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Material>> shared;
    auto& m = shared[name];
    if (!m) m = std::make_shared<Material>(name);
    return m;
}

} // namespace Engine
