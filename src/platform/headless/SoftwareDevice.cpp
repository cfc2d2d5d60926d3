/*
 * Draws indexed triangles into images in memory. Textures and render targets are both Surface
 * objects handed out as opaque DeviceTexture pointers, and target_ selects the one that Clear, the
 * draw calls and ReadPixels work on. DrawTriangles sends index groups that form an upright
 * rectangle to DrawQuad and the rest to DrawTriangle; both stay within Bounds() and hand whole
 * rows to the span filler where they can. Texture memory is taken from the pixel pool and given
 * back to it on destruction.
 */
#include "platform/headless/SoftwareDevice.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine::Platform {

namespace {
using Render::BlendMode;
using Render::IntRect;
using Render::Vertex;

// Rectangles that do not meet give a width or height of 0, not a negative one.
IntRect Intersect(const IntRect& a, const IntRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Converts to 16.16 fixed point, so 1.5 becomes 98304. The clamp keeps the result inside an int:
// 32000 * 65536 is 2097152000, just under the limit of 2147483647.
int ToFixed(double v) {
    return static_cast<int>(std::lround(std::clamp(v, -32000.0, 32000.0) * 65536.0));
}

Surface* AsSurface(Render::DeviceTexture* t) {
    return reinterpret_cast<Surface*>(t);
}
} // namespace

SoftwareDevice::SoftwareDevice(int width, int height, int maxTextureSize, bool renderTargets)
    : screen_(new Surface), target_(nullptr), maxTextureSize_(maxTextureSize), renderTargets_(renderTargets) {
    screen_->w = std::max(1, width), screen_->h = std::max(1, height);
    screen_->px.assign(static_cast<size_t>(screen_->w) * screen_->h * 4, 0);
    target_ = screen_;
}

SoftwareDevice::~SoftwareDevice() {
    delete screen_;
}

void SoftwareDevice::OutputSize(int& width, int& height) {
    width = screen_->w, height = screen_->h;
}

Render::DeviceTexture* SoftwareDevice::CreateTexture(int width, int height, TextureFormat format) {
    if (width <= 0 || height <= 0 || width > maxTextureSize_ || height > maxTextureSize_) {
        Debug::LogError("Headless renderer: no texture of " + std::to_string(width) + " x " +
                        std::to_string(height));
        return nullptr;
    }
    auto* s = new Surface;
    // RGB24 is stored with four bytes per pixel; widened records this so that UpdateTexture and
    // ReadTexture still deal in three bytes outside.
    s->widened = format == TextureFormat::RGB24;
    s->format = s->widened ? TextureFormat::RGBA32 : format;
    s->w = width, s->h = height, s->bpp = Texture2D::BytesPerPixel(s->format);
    s->px = pool_.Take(static_cast<size_t>(width) * height * s->bpp); // filled by UpdateTexture
    return reinterpret_cast<Render::DeviceTexture*>(s);
}

Render::DeviceTexture* SoftwareDevice::CreateTarget(int width, int height) {
    if (!renderTargets_) return nullptr;
    Render::DeviceTexture* target = CreateTexture(width, height, TextureFormat::RGBA32);
    // Pooled memory may still hold the pixels of an earlier image, which would show through
    // whatever is blended onto the target.
    if (target) std::fill(AsSurface(target)->px.begin(), AsSurface(target)->px.end(), 0); // transparent
    return target;
}

void SoftwareDevice::DestroyTexture(Render::DeviceTexture* texture) {
    Surface* s = AsSurface(texture);
    // Destroying the current target switches drawing back to the screen, so that target_ is not
    // left pointing at a deleted surface.
    if (s == target_) target_ = screen_;
    if (s) pool_.Give(std::move(s->px));
    delete s;
}

bool SoftwareDevice::UpdateTexture(Render::DeviceTexture* texture, const uint8_t* pixels, int pitch) {
    Surface* s = AsSurface(texture);
    // Rows in the surface are packed, while the caller's rows lie pitch bytes apart, hence a copy
    // row by row.
    const size_t row = static_cast<size_t>(s->w) * s->bpp;
    for (int y = 0; y < s->h; ++y) {
        const uint8_t* in = pixels + static_cast<size_t>(y) * pitch;
        uint8_t* out = s->px.data() + y * row;
        if (!s->widened) {
            std::memcpy(out, in, row);
            continue;
        }
        // Four bytes read for each pixel, the fourth replaced by an opaque alpha; the last pixel
        // alone, as its fourth byte may lie past the row.
        for (int x = 0; x + 1 < s->w; ++x, in += 3, out += 4) {
            std::memcpy(out, in, 4);
            out[3] = 255;
        }
        out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = 255;
    }
    return true;
}

void SoftwareDevice::SetTarget(Render::DeviceTexture* target) {
    target_ = target ? AsSurface(target) : screen_;
}

// Fills the whole target; the clip rectangle plays no part here.
void SoftwareDevice::Clear(Color32 c) {
    uint8_t* p = target_->px.data();
    const size_t n = static_cast<size_t>(target_->w) * target_->h;
    // Four equal bytes, as in transparent black or opaque white, allow a single memset.
    if (c.r == c.g && c.g == c.b && c.b == c.a) {
        std::memset(p, c.r, n * 4);
        return;
    }
    // The first row pixel by pixel, every other row copied from it.
    const size_t row = static_cast<size_t>(target_->w) * 4;
    for (size_t i = 0; i < row; i += 4)
        p[i] = c.r, p[i + 1] = c.g, p[i + 2] = c.b, p[i + 3] = c.a;
    for (size_t offset = row; offset < n * 4; offset += row)
        std::memcpy(p + offset, p, row);
}

void SoftwareDevice::SetClip(const IntRect* clip) {
    clipped_ = clip != nullptr;
    // The rectangle is copied, so the caller's need not outlive the call.
    if (clip) clip_ = *clip;
}

// Worked out anew for each draw, since both the target and the clip can change in between.
IntRect SoftwareDevice::Bounds() const {
    const IntRect all{0, 0, target_->w, target_->h};
    return clipped_ ? Intersect(all, clip_) : all;
}

// Returns false, with nothing drawn, unless the corners form an upright rectangle with matching
// texture coordinates and one colour; the caller then draws triangles instead. A quad that covers
// no pixel still counts as handled and returns true.
bool SoftwareDevice::DrawQuad(const Surface* tex, const Vertex* v, BlendMode mode) {
    // As DrawList::AddQuad writes them: bottom left, top left, top right, bottom right.
    if (v[0].position.x != v[1].position.x || v[2].position.x != v[3].position.x ||
        v[1].position.y != v[2].position.y || v[0].position.y != v[3].position.y || v[0].uv.x != v[1].uv.x ||
        v[2].uv.x != v[3].uv.x || v[1].uv.y != v[2].uv.y || v[0].uv.y != v[3].uv.y ||
        !(v[0].color == v[1].color) || !(v[0].color == v[2].color) || !(v[0].color == v[3].color))
        return false;
    const float ax = v[1].position.x, bx = v[2].position.x, ay = v[1].position.y, by = v[0].position.y;
    if (ax == bx || ay == by) return true; // nothing to cover
    const float x0 = std::min(ax, bx), x1 = std::max(ax, bx), y0 = std::min(ay, by), y1 = std::max(ay, by);
    // A pixel is covered when its centre lies in [x0, x1), and px1 is one past the last. From 0.5
    // to 2.5 this gives pixels 0 and 1: centre 0.5 is in, centre 2.5 is out. Quads that share an
    // edge therefore neither overlap nor leave a gap.
    const int px0 = static_cast<int>(std::ceil(x0 - 0.5f)), px1 = static_cast<int>(std::ceil(x1 - 0.5f));
    const int py0 = static_cast<int>(std::ceil(y0 - 0.5f)), py1 = static_cast<int>(std::ceil(y1 - 0.5f));
    Span s;
    s.area = Intersect({px0, py0, px1 - px0, py1 - py0}, Bounds());
    if (s.area.empty()) return true;
    if (tex) {
        // u and v are linear in x and y; texel coordinates of pixel centres, half a texel back.
        const double du = (v[2].uv.x - v[1].uv.x) / double(bx - ax) * tex->w;
        const double dv = (v[0].uv.y - v[1].uv.y) / double(by - ay) * tex->h;
        // Starting from the clipped area keeps the picture in place when its left or top is cut
        // off. Example: 4 texels with u from 0 to 1 over x = 10 to 18 give du = 0.5, and pixel 10
        // starts at 0.5 * 0.5 - 0.5 = -0.25.
        const double u0 = v[1].uv.x * double(tex->w) + (s.area.x + 0.5 - ax) * du - 0.5;
        const double v0 = v[1].uv.y * double(tex->h) + (s.area.y + 0.5 - ay) * dv - 0.5;
        s.fx0 = ToFixed(u0), s.dfx = ToFixed(du), s.fy0 = ToFixed(v0), s.dfy = ToFixed(dv);
    } else {
        s.fx0 = s.dfx = s.fy0 = s.dfy = 0;
    }
    filler_.Fill(*target_, tex, s, v[0].color, mode);
    return true;
}

namespace {
// A triangle edge in 1/256 pixel: its value at a point is positive on the inside.
struct Edge {
    int64_t x0, y0, dx, dy;
    bool owns; // centres exactly on the edge count
    // The cross product of the edge with the vector from its start to the point. For an edge from
    // (0, 0) with dx = 256 and dy = 0, the point (0, 128) gives 32768 and is inside.
    int64_t At(int64_t x, int64_t y) const { return dx * (y - y0) - dy * (x - x0); }
    // Narrows [lo, hi] to the pixels of row centre `py` (1/256 pixel) whose centres the edge
    // takes in: its value moves by -dy * 256 from one pixel to the next.
    void Limit(int64_t py, int& lo, int& hi) const {
        const int64_t c = At(128, py); // at the centre of pixel 0
        if (dy == 0) {
            // A horizontal edge has the same value along the whole row, so it either leaves the
            // range alone or empties it.
            if (c < 0 || (c == 0 && !owns)) hi = lo - 1;
            return;
        }
        // C++ division rounds toward zero, which is wrong for negative values here: -3 / 2 gives
        // -1, while the floor is -2.
        const auto floorDiv = [](int64_t a, int64_t b) {
            return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
        };
        // The value at pixel x is c - k * x, and solving that for zero gives the bound in one
        // division.
        const int64_t k = dy * 256;
        if (dy < 0) { // rising: from the first x whose value is >= 0 (or > 0)
            // With k = -65536 and c = -65536 the value is exactly 0 at pixel 1: an owning edge
            // starts there, the other kind at pixel 2.
            const int64_t first = owns ? -floorDiv(c, -k) : floorDiv(-c, -k) + 1;
            lo = static_cast<int>(std::max<int64_t>(lo, first));
        } else { // falling: up to the last x whose value is > 0 (or >= 0)
            // With k = 65536 and c = 131072 the value reaches 0 at pixel 2: an owning edge ends
            // there, the other kind at pixel 1.
            const int64_t last = owns ? floorDiv(c, k) : -floorDiv(-c, k) - 1;
            hi = static_cast<int>(std::min<int64_t>(hi, last));
        }
    }
};
} // namespace

void SoftwareDevice::DrawTriangle(const Surface* tex, const Vertex& a, const Vertex& b0, const Vertex& c0,
                                  BlendMode mode) {
    // Edge functions on positions in 1/256 pixel; pixels whose centre is inside are drawn, and a
    // centre on an edge shared by two triangles belongs to exactly one of them. Each row's pixels
    // are found from the edges at once and, with one colour, drawn as a row by the span filler.
    auto fixed = [](float v) { return static_cast<int64_t>(std::llround(std::clamp(v, -1e6f, 1e6f) * 256)); };
    const Vertex* b = &b0;
    const Vertex* c = &c0;
    // The clamp to a million pixels keeps coordinates within 256 million, so the products below
    // fit easily in 64 bits.
    int64_t ax = fixed(a.position.x), ay = fixed(a.position.y), bx = fixed(b->position.x),
            by = fixed(b->position.y), cx = fixed(c->position.x), cy = fixed(c->position.y);
    // Twice the signed area; its sign tells the winding order, and 0 means the corners lie on one
    // line.
    int64_t area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    if (area == 0) return;
    // Swapping two corners makes the area positive, so that the inside is the positive side of all
    // three edges. The pointers are swapped along with the coordinates to keep colours and texture
    // coordinates with their corners.
    if (area < 0) {
        std::swap(b, c), std::swap(bx, cx), std::swap(by, cy);
        area = -area;
    }
    const float minx = std::min({a.position.x, b->position.x, c->position.x});
    const float maxx = std::max({a.position.x, b->position.x, c->position.x});
    const float miny = std::min({a.position.y, b->position.y, c->position.y});
    const float maxy = std::max({a.position.y, b->position.y, c->position.y});
    const int px0 = static_cast<int>(std::floor(minx)), px1 = static_cast<int>(std::ceil(maxx));
    const int py0 = static_cast<int>(std::floor(miny)), py1 = static_cast<int>(std::ceil(maxy));
    // The box may be larger than the pixels really covered; the edge limits trim each row
    // afterwards.
    const IntRect r = Intersect({px0, py0, px1 - px0 + 1, py1 - py0 + 1}, Bounds());
    if (r.empty()) return;
    auto edge = [](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
        const int64_t dx = x1 - x0, dy = y1 - y0;
        // Triangles on either side of a shared edge run along it in opposite directions once their
        // winding agrees. If one sees dy = 256, the other sees dy = -256, and only the second owns
        // the centres on it.
        return Edge{x0, y0, dx, dy, dy < 0 || (dy == 0 && dx > 0)};
    };
    // Each edge lies opposite one corner: e0 opposite a, e1 opposite b, e2 opposite c. An edge's
    // value divided by area is therefore the weight of that corner, and the three weights add up
    // to 1.
    const Edge e0 = edge(bx, by, cx, cy), e1 = edge(cx, cy, ax, ay), e2 = edge(ax, ay, bx, by);
    const float inv = 1.f / static_cast<float>(area);
    const bool uniform = a.color == b->color && a.color == c->color;
    // FillRow takes a single colour, so triangles with mixed corner colours go through the pixel
    // loop.
    const bool rows = uniform && (!tex || RowsCanSample(*tex));
    // The texel coordinate as a plane over the pixels (for rows): its value at pixel (0, 0) and its
    // steps along x and y, from the weights of the three corners.
    double u00 = 0, dudx = 0, dudy = 0, v00 = 0, dvdx = 0, dvdy = 0;
    if (rows && tex) {
        const double k = 1.0 / static_cast<double>(area);
        const auto plane = [&](double ua, double ub, double uc, double& at0, double& ddx, double& ddy) {
            at0 = (e0.At(128, 128) * ua + e1.At(128, 128) * ub + e2.At(128, 128) * uc) * k;
            // One pixel is 256 units, and an edge's value changes by -dy for each unit of x and by
            // dx for each unit of y.
            ddx = -(e0.dy * ua + e1.dy * ub + e2.dy * uc) * 256 * k;
            ddy = (e0.dx * ua + e1.dx * ub + e2.dx * uc) * 256 * k;
        };
        plane(a.uv.x * double(tex->w), b->uv.x * double(tex->w), c->uv.x * double(tex->w), u00, dudx, dudy);
        plane(a.uv.y * double(tex->h), b->uv.y * double(tex->h), c->uv.y * double(tex->h), v00, dvdx, dvdy);
    }
    for (int y = r.y; y < r.y + r.h; ++y) {
        const int64_t py = static_cast<int64_t>(y) * 256 + 128;
        int lo = r.x, hi = r.x + r.w - 1;
        e0.Limit(py, lo, hi), e1.Limit(py, lo, hi), e2.Limit(py, lo, hi);
        if (lo > hi) continue;
        if (rows) {
            int fx = 0, fy = 0, dfx = 0, dfy = 0;
            if (tex) {
                // Each row's start comes straight from the plane instead of from the row before,
                // so rounding errors do not add up down the triangle. The half texel is taken off
                // as in DrawQuad.
                fx = ToFixed(u00 + lo * dudx + y * dudy - 0.5),
                fy = ToFixed(v00 + lo * dvdx + y * dvdy - 0.5);
                dfx = ToFixed(dudx), dfy = ToFixed(dvdx);
            }
            SpanFiller::FillRow(*target_, tex, lo, y, hi - lo + 1, fx, fy, dfx, dfy, a.color, mode);
            continue;
        }
        uint8_t* d = target_->px.data() + (static_cast<size_t>(y) * target_->w + lo) * 4;
        for (int x = lo; x <= hi; ++x, d += 4) {
            const int64_t pxf = static_cast<int64_t>(x) * 256 + 128;
            // The corner weights at this pixel's centre, used for both colour and texture
            // coordinates.
            const float la = static_cast<float>(e0.At(pxf, py)) * inv,
                        lb = static_cast<float>(e1.At(pxf, py)) * inv,
                        lc = static_cast<float>(e2.At(pxf, py)) * inv;
            Color32 col = a.color;
            if (!uniform) {
                auto mix = [&](uint8_t Color32::*ch) {
                    // Float rounding can carry the weighted sum slightly past the range of a byte,
                    // where the cast would wrap.
                    return static_cast<uint8_t>(std::clamp(
                        std::lround(la * (a.color.*ch) + lb * (b->color.*ch) + lc * (c->color.*ch)), 0l,
                        255l));
                };
                col = {mix(&Color32::r), mix(&Color32::g), mix(&Color32::b), mix(&Color32::a)};
            }
            Color32 t = col;
            if (tex) {
                const float u = la * a.uv.x + lb * b->uv.x + lc * c->uv.x;
                const float v = la * a.uv.y + lb * b->uv.y + lc * c->uv.y;
                t = Tint(SampleBilinear(*tex, ToFixed(u * tex->w - 0.5), ToFixed(v * tex->h - 0.5)), col,
                         mode);
            }
            BlendPixel(d, t, mode);
        }
    }
}

void SoftwareDevice::DrawTriangles(Render::DeviceTexture* texture, const Vertex* vertices, int vertexCount,
                                   const int* idx, int indexCount, BlendMode mode) {
    const Surface* tex = texture ? AsSurface(texture) : nullptr;
    auto valid = [&](int i) { return i >= 0 && i < vertexCount; };
    // One or two indices left over at the end draw nothing.
    for (int i = 0; i + 2 < indexCount;) {
        const int b = idx[i];
        // Looks for the index pattern of a quad, such as 4, 5, 6, 4, 6, 7. Checking b and b + 3
        // covers the two vertices between them. When DrawQuad declines, only the first triangle is
        // drawn below, and the second comes up on the next pass.
        if (i + 5 < indexCount && idx[i + 1] == b + 1 && idx[i + 2] == b + 2 && idx[i + 3] == b &&
            idx[i + 4] == b + 2 && idx[i + 5] == b + 3 && valid(b) && valid(b + 3) &&
            DrawQuad(tex, vertices + b, mode)) {
            i += 6;
            continue;
        }
        // An index out of range drops its own triangle only; the rest of the list is still drawn.
        if (valid(idx[i]) && valid(idx[i + 1]) && valid(idx[i + 2]))
            DrawTriangle(tex, vertices[idx[i]], vertices[idx[i + 1]], vertices[idx[i + 2]], mode);
        i += 3;
    }
}

// Reads from the current target, which need not be the screen. An area that reaches past the edge
// is refused as a whole instead of being cut down, so a true result means that all of rgba's rows
// were written.
bool SoftwareDevice::ReadPixels(const IntRect& area, uint8_t* rgba) {
    const IntRect in = Intersect(area, {0, 0, target_->w, target_->h});
    if (in.x != area.x || in.y != area.y || in.w != area.w || in.h != area.h) return false;
    for (int y = 0; y < area.h; ++y)
        std::memcpy(rgba + static_cast<size_t>(y) * area.w * 4,
                    target_->px.data() + (static_cast<size_t>(area.y + y) * target_->w + area.x) * 4,
                    static_cast<size_t>(area.w) * 4);
    return true;
}

bool SoftwareDevice::ReadTexture(Render::DeviceTexture* texture, const IntRect& area, uint8_t* out) {
    const Surface* s = AsSurface(texture);
    if (!s) return false;
    const IntRect in = Intersect(area, {0, 0, s->w, s->h});
    if (in.x != area.x || in.y != area.y || in.w != area.w || in.h != area.h) return false;
    // A widened texture is read back in the three-byte layout it was uploaded in, so a row of 2
    // pixels takes 6 bytes in out, not 8.
    const int outBpp = s->widened ? 3 : s->bpp;
    for (int y = 0; y < area.h; ++y) {
        const uint8_t* p = s->px.data() + (static_cast<size_t>(area.y + y) * s->w + area.x) * s->bpp;
        uint8_t* o = out + static_cast<size_t>(y) * area.w * outBpp;
        if (!s->widened) {
            std::memcpy(o, p, static_cast<size_t>(area.w) * s->bpp);
            continue;
        }
        for (int x = 0; x < area.w; ++x, p += 4, o += 3)
            o[0] = p[0], o[1] = p[1], o[2] = p[2];
    }
    return true;
}

} // namespace Engine::Platform
