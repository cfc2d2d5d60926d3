#pragma once
// Draws a DrawList with SDL_Renderer: the window back end on its accelerated renderer, the
// headless one on a software renderer over an off-screen surface. Textures are uploaded once and
// again whenever their pixels change (Texture2D::revision). Mask layers are drawn off screen,
// shown through their mask and reused while their content stays the same.
#include "engine/render/DrawList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine::Render {

class Renderer {
public:
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the list over a cleared target of the renderer's output size; scale is screen pixels
    // per canvas unit.
    void Draw(const DrawList& list, float scale, Color clearColor);
    // Reads the current target as RGBA32, bottom row first (the layout of Texture2D and PNG encoding).
    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba);
    // Draws the list and saves the result as a PNG.
    bool SavePng(const DrawList& list, float scale, Color clearColor, const std::string& path);

    size_t cachedTextureCount() const { return textures_.size(); }
    int drawCallsLastFrame() const { return drawCalls_; }

private:
    struct CachedTexture {
        std::weak_ptr<Texture2D> source;
        SDL_Texture* texture = nullptr;
        uint64_t revision = 0;
    };
    struct CachedLayer {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t hash = 0;
        bool used = false;
    };

    SDL_Texture* TextureFor(const TexturePtr& texture);
    // The software renderer's triangles sample textures unevenly; upright quads are copied as
    // rectangles there instead. False (nothing drawn) when the command has other shapes.
    bool DrawAsRects(const DrawList& list, const DrawCommand& cmd, SDL_Texture* texture);
    void DrawRange(const DrawList& list, size_t begin, size_t end, int layer, Vector2 offset);
    size_t DrawLayer(const DrawList& list, size_t begin, int layer, Vector2 parentOffset);
    void ComposeMask(const DrawList& list, const MaskLayer& layer, int x0, int y0, int w, int h,
                     std::vector<uint8_t>& rgba);
    void MapVertices(const DrawList& list, Vector2 offset);
    void SetClip(const DrawCommand& cmd, Vector2 offset);
    uint64_t LayerHash(const DrawList& list, size_t begin, size_t end) const;
    bool InLayer(const DrawList& list, int commandLayer, int layer) const;
    void SweepCaches();

    SDL_Renderer* renderer_;
    bool software_ = false;
    float scale_ = 1;
    int screenW_ = 0, screenH_ = 0;
    std::vector<Vertex> mapped_;
    Vector2 mappedOffset_{-1e9f, -1e9f};
    std::unordered_map<const Texture2D*, CachedTexture> textures_;
    std::unordered_map<int, CachedLayer> layerCache_;
    std::vector<uint8_t> scratch_;
    int drawCalls_ = 0;
};

} // namespace Engine::Render
