#pragma once
// A decoded picture in memory: RGBA32, RGB24 or Alpha8 pixels, stored first row at the top (as
// decoders write them and devices take them). Coordinates stay as the game code was written for:
// GetPixel, SetPixel, sprite rectangles and uv count y up from the bottom row. Shared by sprites
// and the renderer; Destroy frees the pixels and marks it gone for everyone holding it.
//
// A non-readable texture keeps its pixels only until a renderer has them on its device; from then
// on they live there alone (engine code that needs them reads them back: Render::ReadPixelsOf),
// and they come back into the texture if that renderer goes away.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

namespace Render {
class DeviceTextures;
}

enum class TextureFormat { RGBA32, RGB24, Alpha8 };

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
};

class Texture2D {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    int mipmapCount() const { return mipChain_ ? mipLevels_ : 1; }
    bool isReadable() const { return readable_; }
    bool destroyed() const { return destroyed_; }
    std::string name;

    // Raw pixel bytes of the whole mip chain (level 0 first, each first row at the top); empty once
    // a non-readable texture's pixels have gone to a device.
    std::span<const uint8_t> GetRawTextureData() const { return pixels_; }
    std::span<uint8_t> GetRawTextureDataMutable() { return pixels_; }
    // What the pixels of the chain cost, wherever they are kept (here or on a device).
    size_t rawDataSize() const;
    // False once a non-readable texture's pixels are held by a device alone.
    bool hasPixels() const { return !pixels_.empty(); }

    // Pixel access for readable textures (x to the right, y up from the bottom row).
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    std::vector<Color32> GetPixels32() const;
    void SetPixels32(const std::vector<Color32>& pixels);

    // Uploads changes (the renderer re-reads the pixels); optionally drops CPU readability.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    // Uploads pixels written only where nothing already drawn from the texture reads (glyphs added
    // to an atlas in free space, mipmaps left as they are): the revision changes, the content
    // revision does not.
    void ApplyAddition();
    // Changes on every Apply; no two textures ever share a revision, so (texture, revision) names
    // one content for caches.
    uint64_t revision() const { return revision_; }
    // Changes on every change but an addition: whatever was drawn from the texture at one content
    // revision looks the same at every later revision with the same content revision (unique too).
    uint64_t contentRevision() const { return contentRevision_; }

    // Decodes a JPEG or PNG into this texture, resizing it; false on undecodable bytes.
    bool LoadImage(std::span<const uint8_t> bytes, bool markNonReadable = false);

    void Destroy(); // frees the pixels; destroyed() is true from then on

    static int BytesPerPixel(TextureFormat format);

private:
    friend class Render::DeviceTextures; // hands the pixels of non-readable textures to a device and back
    void Allocate();
    // The pixels are on a device now; frees them here (non-readable textures only).
    void ReleasePixels();
    // The device is going away: its copy of level 0 (rows top first) comes back, mipmaps rebuilt.
    void RestorePixels(const std::vector<uint8_t>& level0);
    void BuildMipmaps(); // every level from the one above it

    int width_, height_;
    TextureFormat format_;
    bool mipChain_;
    int mipLevels_ = 1;
    bool readable_ = true;
    bool destroyed_ = false;
    uint64_t revision_;
    uint64_t contentRevision_;
    std::vector<uint8_t> pixels_;
};

using TexturePtr = std::shared_ptr<Texture2D>;

} // namespace Engine
