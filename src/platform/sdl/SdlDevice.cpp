/*
 * Carries out the engine's drawing calls on an SDL_Renderer. Textures and targets are SDL textures
 * in RGBA32, handed out as opaque handles; uploads in other formats are widened on the way in and
 * ReadTexture narrows them again on the way out. Textures rest in SDL's blend mode, and calls that
 * change it set it back before they return. On a software renderer, textured triangles go through
 * DrawAsRects first and fall back to SDL_RenderGeometry.
 */
#include "platform/sdl/SdlDevice.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

namespace Engine::Platform {
namespace {
// DrawTriangles hands the vertex array to SDL by a cast. Only the size is checked here; the fields
// must also keep SDL's order of position, colour and texture coordinate.
static_assert(sizeof(Render::Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");

// A device texture is the SDL texture itself, with the format it was made from.
struct Entry {
    SDL_Texture* texture;
    TextureFormat format;
};
// Valid only for handles made by AsHandle: the opaque pointer is really an Entry.
Entry* AsEntry(Render::DeviceTexture* t) {
    return reinterpret_cast<Entry*>(t);
}
Render::DeviceTexture* AsHandle(Entry* e) {
    return reinterpret_cast<Render::DeviceTexture*>(e);
}
} // namespace

SdlDevice::SdlDevice(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        targets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
        // A reported size of 0 or less counts as 16384, and the smaller side wins: 8192 by 0 gives
        // 8192.
        maxTextureSize_ = std::min(info.max_texture_width > 0 ? info.max_texture_width : 16384,
                                   info.max_texture_height > 0 ? info.max_texture_height : 16384);
    }
    // Still 0 when SDL gave no renderer info.
    if (maxTextureSize_ <= 0) maxTextureSize_ = 16384;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlDevice::OutputSize(int& width, int& height) {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) width = height = 0;
}

// The SDL texture is RGBA32 whatever format is asked for. The Entry remembers the asked format,
// which tells UpdateTexture and ReadTexture how the caller's bytes are laid out.
Render::DeviceTexture* SdlDevice::CreateTexture(int width, int height, TextureFormat format) {
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) {
        Debug::LogError(std::string("Renderer: cannot create a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return AsHandle(new Entry{t, format});
}

Render::DeviceTexture* SdlDevice::CreateTarget(int width, int height) {
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    // Unlike CreateTexture, a failure here is not logged; the caller only gets null.
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return AsHandle(new Entry{t, TextureFormat::RGBA32});
}

void SdlDevice::DestroyTexture(Render::DeviceTexture* texture) {
    if (!texture) return;
    // The Entry holds the pointer to the SDL texture, so it is deleted second.
    SDL_DestroyTexture(AsEntry(texture)->texture);
    delete AsEntry(texture);
}

// Replaces the whole texture. pitch is the byte distance between source rows in the caller's own
// format, so RGBA32 goes straight to SDL and other formats are rebuilt row by row.
bool SdlDevice::UpdateTexture(Render::DeviceTexture* texture, const uint8_t* pixels, int pitch) {
    Entry* e = AsEntry(texture);
    if (e->format == TextureFormat::RGBA32) return SDL_UpdateTexture(e->texture, nullptr, pixels, pitch) == 0;
    // SDL has no alpha-only texture and keeps RGB24 without alpha: widen to RGBA.
    int w = 0, h = 0;
    SDL_QueryTexture(e->texture, nullptr, nullptr, &w, &h);
    // The cast comes first so that the product is computed in size_t and not in int.
    scratch_.resize(static_cast<size_t>(w) * h * 4);
    const bool alphaOnly = e->format == TextureFormat::Alpha8;
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = pixels + static_cast<size_t>(y) * pitch;
        uint8_t* out = &scratch_[static_cast<size_t>(y) * w * 4];
        for (int x = 0; x < w; ++x, out += 4) {
            if (alphaOnly) {
                // White with the given alpha, so the vertex colour alone sets the tint: 128
                // becomes 255, 255, 255, 128.
                out[0] = out[1] = out[2] = 255, out[3] = in[x];
            } else {
                std::memcpy(out, in + x * 3, 3);
                out[3] = 255;
            }
        }
    }
    return SDL_UpdateTexture(e->texture, nullptr, scratch_.data(), w * 4) == 0;
}

void SdlDevice::SetTarget(Render::DeviceTexture* target) {
    SDL_SetRenderTarget(renderer_, target ? AsEntry(target)->texture : nullptr);
}

// Clipping is off afterwards, so a caller that needs a clip must set it again after clearing.
void SdlDevice::Clear(Color32 c) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
}

void SdlDevice::SetClip(const Render::IntRect* clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // An empty clip must draw nothing; SDL treats a zero-sized rectangle as "no clipping".
    SDL_Rect r{clip->x, clip->y, clip->w, clip->h};
    // One pixel that lies wholly outside the target, above and to the left of it.
    if (clip->empty()) r = {-10, -10, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlDevice::DrawTriangles(Render::DeviceTexture* texture, const Render::Vertex* vertices, int vertexCount,
                              const int* indices, int indexCount, Render::BlendMode blend) {
    SDL_Texture* tex = texture ? AsEntry(texture)->texture : nullptr;
    if (blend != Render::BlendMode::Blend) {
        // Replace copies pixels without blending. The other mode is for colours already multiplied
        // by their alpha: source 128 with alpha 128 over 200 gives 128 + 200 * 127 / 255, about
        // 228.
        const SDL_BlendMode mode =
            blend == Render::BlendMode::Replace
                ? SDL_BLENDMODE_NONE
                : SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                             SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                             SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        if (tex) SDL_SetTextureBlendMode(tex, mode);
    }
    // A false result means nothing was drawn, so the same triangles can go to SDL_RenderGeometry
    // whole.
    if (!(software_ && tex && DrawAsRects(tex, vertices, indices, indexCount)))
        SDL_RenderGeometry(renderer_, tex, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount,
                           indices, indexCount);
    // The mode belongs to the texture and would otherwise carry over into its next draw.
    if (blend != Render::BlendMode::Blend && tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
}

bool SdlDevice::DrawAsRects(SDL_Texture* tex, const Render::Vertex* vertices, const int* idx, int count) {
    // Only upright quads as DrawList::AddQuad writes them: b, b+1, b+2, b, b+2, b+3.
    if (count % 6 != 0) return false;
    auto same = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    // The whole batch is checked before the first copy; turning back halfway would make the
    // fallback draw the earlier quads twice.
    for (int i = 0; i < count; i += 6) {
        const int b = idx[i];
        if (idx[i + 1] != b + 1 || idx[i + 2] != b + 2 || idx[i + 3] != b || idx[i + 4] != b + 2 ||
            idx[i + 5] != b + 3)
            return false;
        const Render::Vertex* v = &vertices[b];
        // Corners 0 and 1 share the left edge, 2 and 3 the right, 1 and 2 the top, 0 and 3 the
        // bottom. One colour is required because a copy is tinted as a whole.
        if (!same(v[0].position.x, v[1].position.x) || !same(v[2].position.x, v[3].position.x) ||
            !same(v[1].position.y, v[2].position.y) || !same(v[0].position.y, v[3].position.y) ||
            !(v[0].color == v[1].color && v[0].color == v[2].color && v[0].color == v[3].color))
            return false;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    for (int i = 0; i < count; i += 6) {
        const Render::Vertex* v = &vertices[idx[i]]; // bottom left, top left, top right, bottom right
        const float u0 = v[0].uv.x, u1 = v[2].uv.x, vTop = v[1].uv.y, vBottom = v[0].uv.y;
        // Texture coordinates become whole texels: u from 0.25 to 0.5 on a width of 64 gives x 16
        // and width 16. The minimum and absolute value keep the size positive for mirrored quads;
        // the flip flags carry the direction.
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
        // Mirrored when u and x run in opposite directions, for example u from 1 to 0 while x
        // grows.
        if ((u1 < u0) != (v[2].position.x < v[1].position.x)) flip |= SDL_FLIP_HORIZONTAL;
        // With v 1 at y 10 and v 0 at y 50 both comparisons are true, so the copy is flipped; with
        // the two v values exchanged they differ and it is not.
        if ((vTop > vBottom) == (v[1].position.y < v[0].position.y)) flip |= SDL_FLIP_VERTICAL;
        SDL_SetTextureColorMod(tex, v[0].color.r, v[0].color.g, v[0].color.b);
        SDL_SetTextureAlphaMod(tex, v[0].color.a);
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
    // The tint stays with the texture, and would colour the copy ReadTexture makes.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    return true;
}

// Reads from the current target. Rows are written without padding, so rgba must hold area.w *
// area.h * 4 bytes.
bool SdlDevice::ReadPixels(const Render::IntRect& area, uint8_t* rgba) {
    const SDL_Rect r{area.x, area.y, area.w, area.h};
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, rgba, area.w * 4) != 0) {
        Debug::LogError(std::string("Renderer: cannot read pixels: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool SdlDevice::ReadTexture(Render::DeviceTexture* texture, const Render::IntRect& area, uint8_t* out) {
    // SDL reads only targets: the area is copied unscaled into one, read, and the target dropped.
    Entry* e = AsEntry(texture);
    SDL_Texture* target =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, area.w, area.h);
    if (!target) return false;
    // The target and clip are noted before they are changed, so that a read in the middle of a
    // frame does not disturb the drawing around it.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    // The buffer is shared with UpdateTexture; neither needs its contents after returning.
    scratch_.resize(static_cast<size_t>(area.w) * area.h * 4);
    const SDL_Rect from{area.x, area.y, area.w, area.h};
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Blending would mix the pixels with whatever the new target holds; without it colour and
    // alpha arrive unchanged.
    SDL_SetTextureBlendMode(e->texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(e->texture, SDL_ScaleModeNearest);
    const bool ok =
        SDL_RenderCopy(renderer_, e->texture, &from, nullptr) == 0 &&
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, scratch_.data(), area.w * 4) == 0;
    SDL_SetTextureBlendMode(e->texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e->texture, SDL_ScaleModeLinear);
    SDL_SetRenderTarget(renderer_, previous);
    // Set after the target, because SDL resets the clip when a texture becomes the target.
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    SDL_DestroyTexture(target);
    if (!ok) {
        Debug::LogError(std::string("Renderer: cannot read a texture back: ") + SDL_GetError());
        return false;
    }
    // Back into the texture's own format.
    const size_t n = static_cast<size_t>(area.w) * area.h;
    // Undoes the widening of UpdateTexture: RGB24 drops the alpha byte and Alpha8 keeps only that
    // byte. The output rows are packed, so out must hold area.w * area.h pixels in the texture's
    // own format.
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = &scratch_[i * 4];
        if (e->format == TextureFormat::RGBA32)
            std::memcpy(out + i * 4, p, 4);
        else if (e->format == TextureFormat::RGB24)
            std::memcpy(out + i * 3, p, 3);
        else
            out[i] = p[3];
    }
    return true;
}

} // namespace Engine::Platform
