#pragma once
// The device copies of textures for one renderer. A texture is uploaded when first drawn and again
// whenever its pixels change (Texture2D::revision); one larger than the device takes goes up
// downscaled. A non-readable texture gives its pixels to the device once uploaded (when the device
// can read them back): ReadPixelsOf reads them from there, and they go back into the texture when
// this object goes away. Also tells which textures have no transparent texel, for occlusion.
#include "engine/render/Device.h"
#include "engine/texture/Texture2D.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine::Render {

// Rows [area.y, area.y + area.h) of level 0 of a texture (first row at the top), columns
// [area.x, area.x + area.w), packed in the texture's format: from its own pixels, or read back
// from the device that holds them. False when neither has them or the area does not lie inside.
bool ReadPixelsOf(const Texture2D& texture, const IntRect& area, std::vector<uint8_t>& pixels);

class DeviceTextures {
public:
    explicit DeviceTextures(Device& device);
    ~DeviceTextures();
    DeviceTextures(const DeviceTextures&) = delete;
    DeviceTextures& operator=(const DeviceTextures&) = delete;

    // The device copy, uploaded now if needed; null when the device cannot make it.
    DeviceTexture* For(const TexturePtr& texture);
    // Whether the device copy is current and no texel of it is below full alpha.
    bool Opaque(const Texture2D& texture) const;
    // Drops the copies of textures that no longer exist.
    void Sweep();
    size_t size() const { return entries_.size(); }

private:
    friend bool ReadPixelsOf(const Texture2D&, const IntRect&, std::vector<uint8_t>&);
    struct Entry {
        std::weak_ptr<Texture2D> source;
        DeviceTexture* texture = nullptr;
        uint64_t revision = 0;
        int width = 0, height = 0; // of the texture when the device texture was made
        TextureFormat format = TextureFormat::RGBA32;
        bool holdsPixels = false; // the texture's pixels were released to the device
        bool opaque = false;      // no texel below full alpha
    };
    // Uploads the texture's level 0 (downscaled by `shrink`); false when there is nothing to upload.
    bool Upload(Texture2D& texture, Entry& entry, int shrink);

    Device& device_;
    std::unordered_map<const Texture2D*, Entry> entries_;
    std::vector<uint8_t> scratch_; // pixels read back from another device to upload
    bool tooLargeWarned_ = false;
};

} // namespace Engine::Render
