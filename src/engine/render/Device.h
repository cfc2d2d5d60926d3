#pragma once
// The drawing duty of a back end: device textures, off-screen targets, a clip rectangle and
// textured triangles in screen pixels. The engine's Renderer turns a DrawList into these calls;
// the window back end implements them on SDL_Renderer, the headless one off screen.
#include "engine/render/DrawList.h"

#include <cstdint>

namespace Engine::Render {

struct DeviceTexture; // owned by the device that made it

enum class BlendMode {
    Blend,         // straight alpha over what is there
    Premultiplied, // colour already multiplied by alpha (composed off-screen content)
    Replace,       // copies colour and alpha as they are
};

struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

class Device {
public:
    virtual ~Device() = default;

    // Size of the screen (the default target) in pixels.
    virtual void OutputSize(int& width, int& height) = 0;
    // The largest texture side the device takes.
    virtual int MaxTextureSize() const = 0;

    // A texture to be filled with UpdateTexture; null (with the reason logged) when it cannot be
    // made. RGB24 and Alpha8 may be stored wider; alpha-only textures show white.
    virtual DeviceTexture* CreateTexture(int width, int height, TextureFormat format) = 0;
    // A texture that can be drawn into (RGBA, transparent); null when the device cannot make one.
    virtual DeviceTexture* CreateTarget(int width, int height) = 0;
    virtual void DestroyTexture(DeviceTexture* texture) = 0;
    // Replaces all pixels: `pitch` bytes between rows, in the texture's format, rows in the order
    // the uv's v runs (v = 0 is the first row given).
    virtual bool UpdateTexture(DeviceTexture* texture, const uint8_t* pixels, int pitch) = 0;

    // Where drawing goes: a target made by CreateTarget, or null for the screen.
    virtual void SetTarget(DeviceTexture* target) = 0;
    virtual void Clear(Color32 color) = 0; // the whole target, whatever the clip
    // Later drawing is limited to the rectangle (target pixels); null removes the limit and an
    // empty rectangle draws nothing.
    virtual void SetClip(const IntRect* clip) = 0;
    // Draws indexed triangles (positions in target pixels, y down); null texture fills with the
    // vertex colours.
    virtual void DrawTriangles(DeviceTexture* texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount, BlendMode blend) = 0;
    // Reads a rectangle of the current target as RGBA32, first row at the top.
    virtual bool ReadPixels(const IntRect& area, uint8_t* rgba) = 0;
    // Whether ReadTexture works: then the renderer keeps the pixels of non-readable textures on the
    // device alone.
    virtual bool CanReadTextures() const = 0;
    // Reads a rectangle of a texture made by CreateTexture in the format it was made with, first
    // row at the top, rows packed; the current target and clip stay as they are.
    virtual bool ReadTexture(DeviceTexture* texture, const IntRect& area, uint8_t* pixels) = 0;
};

} // namespace Engine::Render
