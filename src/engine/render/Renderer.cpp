#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/texture/ImageCodec.h"

#include <SDL.h>

#include <cstring>
#include <fstream>

namespace Engine::Render {
namespace {
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");

// Affine map from screen pixels to the mask's 0..1 space, built from three corners.
struct InverseQuad {
    Matrix2D m;
    explicit InverseQuad(const Vector2 q[4]) {
        const Vector2 ox = q[3] - q[0], oy = q[1] - q[0];
        m = Matrix2D{ox.x, ox.y, oy.x, oy.y, q[0].x, q[0].y}.Inverse();
    }
    Vector2 operator()(Vector2 p) const { return m.MultiplyPoint(p); }
};

uint8_t SampleAlpha(const Texture2D& t, float u, float v) {
    if (u < 0 || v < 0 || u >= 1 || v >= 1 || t.destroyed()) return 0;
    const int x = std::min(t.width() - 1, static_cast<int>(u * t.width()));
    const int y = std::min(t.height() - 1, static_cast<int>(v * t.height()));
    const auto data = t.GetRawTextureData();
    const size_t i = static_cast<size_t>(y) * t.width() + x;
    switch (t.format()) {
    case TextureFormat::RGBA32:
        return data.size() > i * 4 + 3 ? data[i * 4 + 3] : 0;
    case TextureFormat::Alpha8:
        return data.size() > i ? data[i] : 0;
    case TextureFormat::RGB24:
        return data.size() > i * 3 ? data[i * 3] : 0; // grey masks: red as alpha
    }
    return 0;
}
} // namespace

Renderer::Renderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Renderer::~Renderer() {
    for (auto& [k, t] : textures_)
        SDL_DestroyTexture(t.texture);
    for (auto& [k, l] : layerCache_)
        SDL_DestroyTexture(l.texture);
}

SDL_Texture* Renderer::TextureFor(const TexturePtr& texture) {
    if (!texture || texture->destroyed() || texture->width() <= 0 || texture->height() <= 0) return nullptr;
    CachedTexture& entry = textures_[texture.get()];
    if (entry.texture && entry.source.lock() != texture) { // same address, another texture
        SDL_DestroyTexture(entry.texture);
        entry = {};
    }
    if (entry.texture && entry.revision == texture->revision()) return entry.texture;
    if (!entry.texture) {
        entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                          texture->width(), texture->height());
        if (!entry.texture) {
            Debug::LogError(std::string("Renderer: cannot create a texture: ") + SDL_GetError());
            textures_.erase(texture.get());
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        entry.source = texture;
    }
    const auto raw = texture->GetRawTextureData();
    const int w = texture->width(), h = texture->height();
    const size_t pixels = static_cast<size_t>(w) * h;
    if (texture->format() == TextureFormat::RGBA32 && raw.size() >= pixels * 4) {
        SDL_UpdateTexture(entry.texture, nullptr, raw.data(), w * 4);
    } else {
        scratch_.assign(pixels * 4, 255);
        const int bpp = Texture2D::BytesPerPixel(texture->format());
        for (size_t i = 0; i < pixels && (i + 1) * bpp <= raw.size(); ++i) {
            if (texture->format() == TextureFormat::Alpha8)
                scratch_[i * 4 + 3] = raw[i];
            else
                std::memcpy(&scratch_[i * 4], &raw[i * 3], 3);
        }
        SDL_UpdateTexture(entry.texture, nullptr, scratch_.data(), w * 4);
    }
    entry.revision = texture->revision();
    return entry.texture;
}

void Renderer::MapVertices(const DrawList& list, Vector2 offset) {
    const auto& src = list.vertices();
    mapped_.resize(src.size());
    const float h = static_cast<float>(screenH_);
    for (size_t i = 0; i < src.size(); ++i) {
        mapped_[i] = src[i];
        mapped_[i].position = {src[i].position.x * scale_ - offset.x,
                               h - src[i].position.y * scale_ - offset.y};
    }
    mappedOffset_ = offset;
}

void Renderer::SetClip(const DrawCommand& cmd, Vector2 offset) {
    if (!cmd.clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& c = *cmd.clip;
    const int x0 = static_cast<int>(std::floor(c.xMin() * scale_ - offset.x));
    const int y0 = static_cast<int>(std::floor(screenH_ - c.yMax() * scale_ - offset.y));
    const int x1 = static_cast<int>(std::ceil(c.xMax() * scale_ - offset.x));
    const int y1 = static_cast<int>(std::ceil(screenH_ - c.yMin() * scale_ - offset.y));
    // An empty clip must draw nothing; SDL treats a zero-sized rectangle as "no clipping".
    SDL_Rect r{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    if (x1 <= x0 || y1 <= y0) r = {-10, -10, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

bool Renderer::InLayer(const DrawList& list, int commandLayer, int layer) const {
    for (int l = commandLayer; l >= 0; l = list.layers()[l].parent)
        if (l == layer) return true;
    return layer < 0;
}

void Renderer::DrawRange(const DrawList& list, size_t begin, size_t end, int layer, Vector2 offset) {
    if (mappedOffset_ != offset) MapVertices(list, offset);
    const auto& cmds = list.commands();
    for (size_t i = begin; i < end;) {
        const DrawCommand& cmd = cmds[i];
        if (cmd.layer != layer) { // a nested layer: drawn off screen, then composed here
            int child = cmd.layer;
            while (list.layers()[child].parent != layer)
                child = list.layers()[child].parent;
            i = DrawLayer(list, i, child, offset);
            if (mappedOffset_ != offset) MapVertices(list, offset);
            continue;
        }
        ++i;
        if (cmd.maskShape || cmd.indexCount == 0) continue;
        SDL_Texture* tex = cmd.texture ? TextureFor(cmd.texture) : nullptr;
        if (cmd.texture && !tex) continue;
        SetClip(cmd, offset);
        if (software_ && tex && DrawAsRects(list, cmd, tex)) continue;
        SDL_RenderGeometry(renderer_, tex, reinterpret_cast<const SDL_Vertex*>(mapped_.data()),
                           static_cast<int>(mapped_.size()), list.indices().data() + cmd.firstIndex,
                           cmd.indexCount);
        ++drawCalls_;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

bool Renderer::DrawAsRects(const DrawList& list, const DrawCommand& cmd, SDL_Texture* tex) {
    // Only commands made of upright quads as AddQuad writes them: b, b+1, b+2, b, b+2, b+3.
    const int* idx = list.indices().data() + cmd.firstIndex;
    if (cmd.indexCount % 6 != 0) return false;
    auto same = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    for (int i = 0; i < cmd.indexCount; i += 6) {
        const int b = idx[i];
        if (idx[i + 1] != b + 1 || idx[i + 2] != b + 2 || idx[i + 3] != b || idx[i + 4] != b + 2 ||
            idx[i + 5] != b + 3)
            return false;
        const Vertex* v = &mapped_[b];
        if (!same(v[0].position.x, v[1].position.x) || !same(v[2].position.x, v[3].position.x) ||
            !same(v[1].position.y, v[2].position.y) || !same(v[0].position.y, v[3].position.y) ||
            !(v[0].color == v[1].color && v[0].color == v[2].color && v[0].color == v[3].color))
            return false;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    for (int i = 0; i < cmd.indexCount; i += 6) {
        const Vertex* v = &mapped_[idx[i]]; // bottom left, top left, top right, bottom right
        const float u0 = v[0].uv.x, u1 = v[2].uv.x, vTop = v[1].uv.y, vBottom = v[0].uv.y;
        const SDL_Rect src{static_cast<int>(std::lround(std::min(u0, u1) * tw)),
                           static_cast<int>(std::lround(std::min(vTop, vBottom) * th)),
                           static_cast<int>(std::lround(std::fabs(u1 - u0) * tw)),
                           static_cast<int>(std::lround(std::fabs(vBottom - vTop) * th))};
        const float x0 = std::min(v[1].position.x, v[2].position.x),
                    x1 = std::max(v[1].position.x, v[2].position.x);
        const float y0 = std::min(v[1].position.y, v[0].position.y),
                    y1 = std::max(v[1].position.y, v[0].position.y);
        const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        // Rows are stored bottom first: a quad whose top shows the higher v is copied flipped.
        int flip = SDL_FLIP_NONE;
        if ((u1 < u0) != (v[2].position.x < v[1].position.x)) flip |= SDL_FLIP_HORIZONTAL;
        if ((vTop > vBottom) == (v[1].position.y < v[0].position.y)) flip |= SDL_FLIP_VERTICAL;
        SDL_SetTextureColorMod(tex, v[0].color.r, v[0].color.g, v[0].color.b);
        SDL_SetTextureAlphaMod(tex, v[0].color.a);
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        ++drawCalls_;
    }
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    return true;
}

uint64_t Renderer::LayerHash(const DrawList& list, size_t begin, size_t end) const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    };
    const auto& cmds = list.commands();
    for (size_t i = begin; i < end; ++i) {
        const DrawCommand& c = cmds[i];
        const Texture2D* t = c.texture.get();
        const uint64_t rev = t ? t->revision() : 0;
        mix(&t, sizeof t);
        mix(&rev, sizeof rev);
        if (c.clip) mix(&*c.clip, sizeof(Rect));
        for (int k = 0; k < c.indexCount; ++k)
            mix(&list.vertices()[list.indices()[c.firstIndex + k]], sizeof(Vertex));
    }
    mix(&scale_, sizeof scale_);
    return h;
}

size_t Renderer::DrawLayer(const DrawList& list, size_t begin, int layer, Vector2 parentOffset) {
    const auto& cmds = list.commands();
    size_t end = begin;
    while (end < cmds.size() && cmds[end].layer >= 0 && InLayer(list, cmds[end].layer, layer))
        ++end;
    const MaskLayer& mask = list.layers()[layer];

    // Bounds in screen pixels: the mask quad, or the whole screen for shape masks.
    int x0 = 0, y0 = 0, x1 = screenW_, y1 = screenH_;
    if (mask.kind == MaskLayer::Kind::Texture) {
        float minx = 1e9f, miny = 1e9f, maxx = -1e9f, maxy = -1e9f;
        for (const Vector2& q : mask.quad) {
            const Vector2 s{q.x * scale_, screenH_ - q.y * scale_};
            minx = std::min(minx, s.x), maxx = std::max(maxx, s.x), miny = std::min(miny, s.y),
            maxy = std::max(maxy, s.y);
        }
        x0 = std::max(0, static_cast<int>(std::floor(minx))),
        y0 = std::max(0, static_cast<int>(std::floor(miny)));
        x1 = std::min(screenW_, static_cast<int>(std::ceil(maxx))),
        y1 = std::min(screenH_, static_cast<int>(std::ceil(maxy)));
    }
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return end;

    CachedLayer& cache = layerCache_[layer];
    cache.used = true;
    uint64_t hash = LayerHash(list, begin, end);
    const uint64_t geometry[4] = {static_cast<uint64_t>(x0), static_cast<uint64_t>(y0),
                                  static_cast<uint64_t>(w), static_cast<uint64_t>(h)};
    for (uint64_t g : geometry)
        hash = (hash ^ g) * 1099511628211ull;
    if (mask.texture)
        hash = (hash ^ mask.texture->revision() ^ reinterpret_cast<uintptr_t>(mask.texture.get())) * 31;

    if (!cache.texture || cache.hash != hash || cache.width != w || cache.height != h) {
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        SDL_Texture* target =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!target) return end;
        SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(renderer_, target);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        const Vector2 offset{static_cast<float>(x0), static_cast<float>(y0)};
        DrawRange(list, begin, end, layer, offset);
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4);
        SDL_SetRenderTarget(renderer_, previous);
        SDL_DestroyTexture(target);
        ComposeMask(list, mask, x0, y0, w, h, rgba);
        if (cache.texture && (cache.width != w || cache.height != h)) {
            SDL_DestroyTexture(cache.texture);
            cache.texture = nullptr;
        }
        if (!cache.texture) {
            cache.texture =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
            SDL_SetTextureBlendMode(cache.texture, SDL_BLENDMODE_BLEND);
        }
        SDL_UpdateTexture(cache.texture, nullptr, rgba.data(), w * 4);
        cache.width = w, cache.height = h, cache.hash = hash;
    }
    SDL_RenderSetClipRect(renderer_, nullptr); // switching targets brings back an older clip
    const SDL_Rect dst{x0 - static_cast<int>(parentOffset.x), y0 - static_cast<int>(parentOffset.y), w, h};
    SDL_RenderCopy(renderer_, cache.texture, nullptr, &dst);
    ++drawCalls_;
    return end;
}

void Renderer::ComposeMask(const DrawList& list, const MaskLayer& mask, int x0, int y0, int w, int h,
                           std::vector<uint8_t>& rgba) {
    // Content drawn over transparent black holds colour times alpha; undo that, then apply the mask.
    std::vector<uint8_t> coverage;
    if (mask.kind != MaskLayer::Kind::Texture) {
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        SDL_Texture* target =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        if (target) {
            SDL_SetRenderTarget(renderer_, target);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
            SDL_RenderClear(renderer_);
            MapVertices(list, {static_cast<float>(x0), static_cast<float>(y0)});
            for (int i = mask.maskCommandsBegin; i < mask.maskCommandsEnd; ++i) {
                const DrawCommand& cmd = list.commands()[i];
                SDL_Texture* tex = cmd.texture ? TextureFor(cmd.texture) : nullptr;
                SDL_RenderGeometry(renderer_, tex, reinterpret_cast<const SDL_Vertex*>(mapped_.data()),
                                   static_cast<int>(mapped_.size()), list.indices().data() + cmd.firstIndex,
                                   cmd.indexCount);
            }
            coverage.resize(static_cast<size_t>(w) * h * 4);
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, coverage.data(), w * 4);
            SDL_SetRenderTarget(renderer_, previous);
            SDL_DestroyTexture(target);
        }
    }
    const int cutoff = static_cast<int>(Mathf::Clamp01(mask.alphaCutoff) * 255);
    const InverseQuad toMask(mask.quad);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            if (p[3] == 0) continue;
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>(std::min(255, p[c] * 255 / p[3]));
            float m = 1;
            if (mask.kind == MaskLayer::Kind::Texture) {
                const Vector2 canvas{(x0 + x + 0.5f) / scale_, (screenH_ - (y0 + y + 0.5f)) / scale_};
                const Vector2 local = toMask(canvas);
                const float u = mask.uv.x + local.x * mask.uv.width, v = mask.uv.y + local.y * mask.uv.height;
                const bool inside = local.x >= 0 && local.y >= 0 && local.x < 1 && local.y < 1;
                m = inside && mask.texture ? SampleAlpha(*mask.texture, u, v) / 255.f : 0;
            } else {
                const bool covered =
                    !coverage.empty() && coverage[(static_cast<size_t>(y) * w + x) * 4 + 3] > cutoff;
                m = (covered == (mask.kind == MaskLayer::Kind::InsideMasks)) ? 1.f : 0.f;
            }
            p[3] = static_cast<uint8_t>(p[3] * m);
        }
    }
}

void Renderer::Draw(const DrawList& list, float scale, Color clear) {
    scale_ = scale;
    SDL_GetRendererOutputSize(renderer_, &screenW_, &screenH_);
    drawCalls_ = 0;
    const Color32 c = ToColor32(clear);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (auto& [k, l] : layerCache_)
        l.used = false;
    mappedOffset_ = {-1e9f, -1e9f};
    DrawRange(list, 0, list.commands().size(), -1, {0, 0});
    SweepCaches();
}

void Renderer::SweepCaches() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = layerCache_.begin(); it != layerCache_.end();) {
        if (!it->second.used) {
            SDL_DestroyTexture(it->second.texture);
            it = layerCache_.erase(it);
        } else {
            ++it;
        }
    }
}

bool Renderer::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) return false;
    std::vector<uint8_t> top(static_cast<size_t>(width) * height * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, top.data(), width * 4) != 0) {
        Debug::LogError(std::string("Renderer: cannot read pixels: ") + SDL_GetError());
        return false;
    }
    rgba.resize(top.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[y * row], &top[(height - 1 - y) * row], row);
    return true;
}

bool Renderer::SavePng(const DrawList& list, float scale, Color clearColor, const std::string& path) {
    Draw(list, scale, clearColor);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!ReadPixels(w, h, rgba)) return false;
    const auto png = ImageCodec::EncodePng(w, h, TextureFormat::RGBA32, rgba);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) Debug::LogError("Screenshot: cannot write '" + path + "'");
    return static_cast<bool>(out);
}

} // namespace Engine::Render
