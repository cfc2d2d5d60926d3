#pragma once
// Draws a DrawList on a back end's Device. Textures are uploaded once and again whenever their
// pixels change (Texture2D::revision). Mask layers are drawn off screen, shown through their mask
// and reused while their content stays the same.
#include "engine/render/Device.h"
#include "engine/render/DrawList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine::Render {

class Renderer {
public:
    explicit Renderer(Device& device);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the list over a cleared target of the device's output size; scale is screen pixels
    // per canvas unit.
    void Draw(const DrawList& list, float scale, Color clearColor);
    // Reads the screen as RGBA32, first row at the top (the layout of Texture2D and PNG encoding).
    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba);
    // Draws the list and saves the result as a PNG.
    bool SavePng(const DrawList& list, float scale, Color clearColor, const std::string& path);

    size_t cachedTextureCount() const { return textures_.size(); }
    int drawCallsLastFrame() const { return drawCalls_; }

private:
    struct CachedTexture {
        std::weak_ptr<Texture2D> source;
        DeviceTexture* texture = nullptr;
        uint64_t revision = 0;
    };
    struct CachedLayer {
        DeviceTexture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t hash = 0;
        bool used = false;
    };

    DeviceTexture* TextureFor(const TexturePtr& texture);
    void DrawCommands(const DrawList& list, const DrawCommand& cmd, DeviceTexture* texture);
    void DrawRange(const DrawList& list, size_t begin, size_t end, int layer, Vector2 offset);
    size_t DrawLayer(const DrawList& list, size_t begin, int layer, Vector2 parentOffset);
    void ComposeMask(const DrawList& list, const MaskLayer& layer, int x0, int y0, int w, int h,
                     std::vector<uint8_t>& rgba);
    void MapVertices(const DrawList& list, Vector2 offset);
    void SetClip(const DrawCommand& cmd, Vector2 offset);
    void SetTarget(DeviceTexture* target);
    void DrawTexturedRect(DeviceTexture* texture, const IntRect& screenRect);
    uint64_t LayerHash(const DrawList& list, size_t begin, size_t end) const;
    bool InLayer(const DrawList& list, int commandLayer, int layer) const;
    void SweepCaches();

    Device& device_;
    DeviceTexture* target_ = nullptr; // where drawing goes now (null: the screen)
    float scale_ = 1;
    int screenW_ = 0, screenH_ = 0;
    std::vector<Vertex> mapped_;
    Vector2 mappedOffset_{-1e9f, -1e9f};
    std::unordered_map<const Texture2D*, CachedTexture> textures_;
    std::unordered_map<int, CachedLayer> layerCache_;
    int drawCalls_ = 0;
};

} // namespace Engine::Render
