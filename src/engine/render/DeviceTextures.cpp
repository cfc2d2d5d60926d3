/*
 * Keeps a device texture for each Texture2D asked for through For, in a map keyed by the texture's
 * address. For looks the entry up, remakes or refreshes it when the texture has changed, and has
 * Upload fill it; after that the device may hold the only copy of the pixels. ReadPixelsOf finds
 * such pixels through Live, the list that the constructor and destructor maintain, so one renderer
 * can read what another's device holds. As an address can be used again by a later texture,
 * entries also carry a weak pointer that is compared with the texture at hand.
 */
#include "engine/render/DeviceTextures.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>

namespace Engine::Render {
namespace {
// The texture sets alive, for reading back pixels that only a device holds. Never destroyed: a
// back end held in a static may go after every other static.
std::vector<DeviceTextures*>& Live() {
    static auto* live = new std::vector<DeviceTextures*>;
    return *live;
}
} // namespace

DeviceTextures::DeviceTextures(Device& device) : device_(device) {
    Live().push_back(this);
}

DeviceTextures::~DeviceTextures() {
    // Taken off the list first, so that ReadPixelsOf cannot reach a set whose device textures are
    // being destroyed.
    std::erase(Live(), this);
    std::vector<uint8_t> level0;
    for (auto& [k, e] : entries_) {
        // Pixels only this device held go back into their textures.
        const TexturePtr source = e.source.lock();
        // A texture that has pixels of its own again keeps them. The read has to come before
        // DestroyTexture below, which ends the only other copy.
        if (e.holdsPixels && source && !source->hasPixels() && !source->destroyed()) {
            level0.resize(static_cast<size_t>(source->width()) * source->height() *
                          Texture2D::BytesPerPixel(source->format()));
            if (device_.ReadTexture(e.texture, {0, 0, source->width(), source->height()}, level0.data()))
                source->RestorePixels(level0);
        }
        device_.DestroyTexture(e.texture);
    }
}

bool ReadPixelsOf(const Texture2D& texture, const IntRect& area, std::vector<uint8_t>& out) {
    const int w = texture.width(), h = texture.height(), bpp = Texture2D::BytesPerPixel(texture.format());
    if (texture.destroyed() || area.empty() || area.x < 0 || area.y < 0 || area.x + area.w > w ||
        area.y + area.h > h)
        return false;
    out.resize(static_cast<size_t>(area.w) * area.h * bpp);
    if (texture.hasPixels()) {
        const auto px = texture.GetRawTextureData();
        // The texture's rows are w texels long while the area's are packed, so each row is copied
        // by itself. For a 64 wide RGBA32 texture and the area {8, 2, 16, 4}, the first row starts
        // at byte (2 * 64 + 8) * 4 = 544 and is 64 bytes long.
        for (int y = 0; y < area.h; ++y)
            std::memcpy(out.data() + static_cast<size_t>(y) * area.w * bpp,
                        px.data() + (static_cast<size_t>(area.y + y) * w + area.x) * bpp,
                        static_cast<size_t>(area.w) * bpp);
        return true;
    }
    for (DeviceTextures* d : Live()) {
        const auto it = d->entries_.find(&texture);
        // The key is only an address; the weak pointer tells whether the entry still belongs to
        // this very texture.
        if (it != d->entries_.end() && it->second.holdsPixels && it->second.source.lock().get() == &texture)
            return d->device_.ReadTexture(it->second.texture, area, out.data());
    }
    return false;
}

DeviceTexture* DeviceTextures::For(const TexturePtr& texture) {
    if (!texture || texture->destroyed() || texture->width() <= 0 || texture->height() <= 0) return nullptr;
    // Adds a blank entry for a texture not seen before, which is why a failed CreateTexture has to
    // erase it again.
    Entry& entry = entries_[texture.get()];
    if (entry.texture && (entry.source.lock() != texture || entry.width != texture->width() ||
                          entry.height != texture->height() || entry.format != texture->format())) {
        // Same address but another texture, or new pixels of another size or format.
        device_.DestroyTexture(entry.texture);
        entry = {};
    }
    if (entry.texture && entry.revision == texture->revision()) return entry.texture;
    const int w = texture->width(), h = texture->height();
    // Larger than the device takes: shown at the largest whole fraction of its size that fits.
    const int limit = std::max(1, device_.MaxTextureSize());
    // Rounded up, with one factor for both sides to keep the proportions: under a limit of 4096,
    // 10000 x 3000 gives max(3, 1) = 3 and a device texture of 3333 x 1000.
    const int shrink = std::max((w + limit - 1) / limit, (h + limit - 1) / limit);
    if (shrink > 1 && !entry.texture && !tooLargeWarned_) {
        Debug::LogWarning("Renderer: texture '" + texture->name + "' (" + std::to_string(w) + " x " +
                          std::to_string(h) + ") is larger than the device takes; drawn at 1/" +
                          std::to_string(shrink) + " of its size");
        tooLargeWarned_ = true;
    }
    if (!entry.texture) {
        entry.texture = device_.CreateTexture(w / shrink, h / shrink, texture->format());
        if (!entry.texture) {
            entries_.erase(texture.get());
            return nullptr;
        }
        entry.source = texture;
        entry.width = w, entry.height = h, entry.format = texture->format();
    }
    // The pixels leave the texture only if the upload worked and the device can return them in
    // full; a shrunk copy could not restore the original.
    if (Upload(*texture, entry, shrink) && shrink == 1 && !texture->isReadable() &&
        device_.CanReadTextures()) {
        texture->ReleasePixels();
        entry.holdsPixels = true;
    }
    entry.revision = texture->revision();
    return entry.texture;
}

bool DeviceTextures::Upload(Texture2D& texture, Entry& entry, int shrink) {
    const int w = texture.width(), h = texture.height();
    const int bpp = Texture2D::BytesPerPixel(texture.format());
    const int pitch = w * bpp;
    // A view, not a copy. When it is pointed at scratch_ below, that buffer must stay as it is
    // until UpdateTexture has run.
    std::span<const uint8_t> raw = texture.GetRawTextureData();
    if (!texture.hasPixels()) {
        // Held by another renderer's device (a back end being replaced): read back from there.
        if (!ReadPixelsOf(texture, {0, 0, w, h}, scratch_)) return false;
        raw = scratch_;
    }
    if (raw.size() < static_cast<size_t>(pitch) * h) return false;
    // Whether any texel is less than opaque, for occlusion culling.
    entry.opaque = texture.format() == TextureFormat::RGB24;
    if (texture.format() == TextureFormat::RGBA32) {
        // Stays 255 only if every alpha byte is 255, since a single 254 clears a bit for good. The
        // full-size texels are judged, and the answer also holds for a shrunk copy, as averaging
        // 255s gives 255.
        uint8_t all = 255;
        for (size_t i = 3; i < static_cast<size_t>(pitch) * h; i += 4)
            all &= raw[i];
        entry.opaque = all == 255;
    }
    if (shrink == 1) return device_.UpdateTexture(entry.texture, raw.data(), pitch);
    // Box-filtered: each device texel averages shrink x shrink texels.
    const int sw = w / shrink, sh = h / shrink;
    // The divisions above drop the texels left over at the right and bottom edges: 10000 columns
    // at 1/3 use 3333 * 3 = 9999.
    std::vector<uint8_t> small(static_cast<size_t>(sw) * sh * bpp);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x)
            for (int c = 0; c < bpp; ++c) {
                int sum = 0;
                for (int j = 0; j < shrink; ++j)
                    for (int i = 0; i < shrink; ++i)
                        sum += raw[(static_cast<size_t>(y * shrink + j) * w + x * shrink + i) * bpp + c];
                small[(static_cast<size_t>(y) * sw + x) * bpp + c] =
                    static_cast<uint8_t>(sum / (shrink * shrink));
            }
    return device_.UpdateTexture(entry.texture, small.data(), sw * bpp);
}

// Says no for a texture not yet uploaded at its present revision, so occlusion takes it as
// see-through rather than hide something wrongly.
bool DeviceTextures::Opaque(const Texture2D& t) const {
    const auto it = entries_.find(&t);
    return it != entries_.end() && it->second.opaque && it->second.revision == t.revision() &&
           it->second.source.lock().get() == &t;
}

void DeviceTextures::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // No pixels need saving here, as the texture they belonged to is gone. erase returns the
        // next entry, so only the other branch steps on.
        if (it->second.source.expired()) {
            device_.DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Engine::Render
