// The pixel loops vectorise and inline only at the higher optimisation level; they decide the
// headless frame time.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif
#include "platform/headless/SpanFill.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Engine::Platform {
namespace {
using Render::BlendMode;

// Two RGBA pixels in 16-bit lanes (GCC and Clang vector extensions: SSE2 or NEON registers). Every
// product below is of a value of at most 255 and one of at most 256, so it fits a lane.
using V8 = SpanFiller::Lanes;
using U8x8 = uint8_t __attribute__((vector_size(8)));

// `count` (1 or 2) pixels.
inline V8 Load(const uint8_t* p, int count = 2) {
    U8x8 b{};
    std::memcpy(&b, p, static_cast<size_t>(count) * 4);
    return __builtin_convertvector(b, V8);
}
inline void Store(uint8_t* p, V8 v, int count = 2) {
    const U8x8 b = __builtin_convertvector(v, U8x8);
    std::memcpy(p, &b, static_cast<size_t>(count) * 4);
}
inline V8 Splat(uint16_t v) {
    return V8{v, v, v, v, v, v, v, v};
}
inline V8 Pair(Color32 c) {
    return V8{c.r, c.g, c.b, c.a, c.r, c.g, c.b, c.a};
}
// a * b / 255, rounded, lane by lane.
inline V8 Mul(V8 a, V8 b) {
    const V8 t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}
// Lanes of at most 510 clamped to 255.
inline V8 Min255(V8 v) {
    return (v | -(v >> 8)) & 255;
}
// Each pixel's alpha in all four of its lanes.
inline V8 Alphas(V8 v) {
    return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7);
}

// The texels tinted by the vertex colour; premultiplied sources take the colour's alpha as well.
inline V8 Tinted(V8 t, V8 c, BlendMode mode) {
    V8 out = Mul(t, c);
    if (mode == BlendMode::Premultiplied)
        out = Mul(out, __builtin_shufflevector(c, Splat(255), 3, 3, 3, 8, 7, 7, 7, 8));
    return out;
}

// Writes source pixels (straight alpha, or premultiplied for that mode) over the target pixels.
[[gnu::always_inline]] inline void Put(uint8_t* d, V8 s, BlendMode mode, int count = 2) {
    if (mode != BlendMode::Replace) {
        const uint16_t a0 = s[3], a1 = count == 2 ? s[7] : a0;
        if ((a0 & a1) != 255) {
            if ((a0 | a1) == 0 && mode == BlendMode::Blend) return;
            // Straight alpha: colour times alpha; the alpha lane keeps the source alpha (a * 255 / 255).
            const V8 src = mode == BlendMode::Blend
                               ? Mul(s, __builtin_shufflevector(s, Splat(255), 3, 3, 3, 8, 7, 7, 7, 8))
                               : s;
            s = Min255(src + Mul(Load(d, count), Splat(255) - Alphas(s)));
        }
    }
    Store(d, s, count);
}

// One axis of a bilinear lookup: the two texels and the weight of the second (0..255), clamped to
// the edge. f is the texel coordinate in 16.16 fixed point, already moved back half a texel.
inline void Axis(int f, int size, int& i0, int& i1, int& w) {
    i0 = f >> 16;
    w = (f >> 8) & 255;
    if (i0 < 0) {
        i0 = i1 = 0, w = 0;
    } else if (i0 >= size - 1) {
        i0 = i1 = size - 1, w = 0;
    } else {
        i1 = i0 + 1;
    }
}

// One texel as RGBA.
inline Color32 TexelAt(const Surface& s, int x, int y) {
    const uint8_t* p = s.px.data() + (static_cast<size_t>(y) * s.w + x) * s.bpp;
    if (s.format == TextureFormat::Alpha8) return {255, 255, 255, p[0]};
    return {p[0], p[1], p[2], p[3]};
}

// Fills a row with one colour.
void FillRow(uint8_t* d, int n, Color32 color, BlendMode mode) {
    if (mode == BlendMode::Replace || color.a == 255) {
        uint32_t pattern;
        std::memcpy(&pattern, &color, 4);
        for (int i = 0; i < n; ++i)
            std::memcpy(d + 4 * i, &pattern, 4);
        return;
    }
    const V8 c = Pair(color);
    int i = 0;
    for (; i + 1 < n; i += 2)
        Put(d + 4 * i, c, mode);
    if (i < n) Put(d + 4 * i, c, mode, 1);
}

// Blends a row of RGBA texels over the target row.
void BlendRow(uint8_t* d, const uint8_t* t, int n, Color32 color, BlendMode mode) {
    const bool white = color == Color32{255, 255, 255, 255};
    if (white && mode == BlendMode::Replace) {
        std::memcpy(d, t, static_cast<size_t>(n) * 4);
        return;
    }
    const V8 c = Pair(color);
    int i = 0;
    for (; i + 1 < n; i += 2) {
        const V8 s = Load(t + 4 * i);
        Put(d + 4 * i, white ? s : Tinted(s, c, mode), mode);
    }
    if (i < n) {
        const V8 s = Load(t + 4 * i, 1);
        Put(d + 4 * i, white ? s : Tinted(s, c, mode), mode, 1);
    }
}
} // namespace

const uint8_t* SpanFiller::Texels(const Surface& tex, const Span& s, int j) {
    const int fy = s.fy0 + j * s.dfy;
    int y0, y1, wy;
    if (unit_) {
        y0 = y1 = std::clamp((fy + 0x8000) >> 16, 0, tex.h - 1), wy = 0;
    } else {
        Axis(fy, tex.h, y0, y1, wy);
    }
    const size_t stride = static_cast<size_t>(tex.w) * tex.bpp;
    const int first = firstColumn_, columns = columns_, n = s.area.w;
    const uint8_t* r0 = tex.px.data() + y0 * stride + static_cast<size_t>(first) * tex.bpp;
    const Tap* taps = taps_.data();
    uint8_t* out = texels_.data();
    if (unit_) {
        // Texel for texel: straight from the row when it is RGBA and read in order.
        if (tex.format == TextureFormat::RGBA32) {
            if (taps[n - 1].a == n - 1) return r0;
            for (int i = 0; i < n; ++i)
                std::memcpy(out + 4 * i, r0 + 4 * taps[i].a, 4);
        } else {
            for (int i = 0; i < n; ++i)
                out[4 * i] = out[4 * i + 1] = out[4 * i + 2] = 255, out[4 * i + 3] = r0[taps[i].a];
        }
        return out;
    }
    // Bilinear: each output pixel blends a pair of neighbouring columns of the two source rows
    // blended. Magnified (no more columns than pixels), the rows are blended once over all their
    // columns and reused while the next output row reads the same; minified, only each pixel's pair.
    const uint8_t* r1 = tex.px.data() + y1 * stride + static_cast<size_t>(first) * tex.bpp;
    const uint16_t u = static_cast<uint16_t>(256 - wy), v = static_cast<uint16_t>(wy);
    const bool alphaOnly = tex.format == TextureFormat::Alpha8;
    uint8_t* rows = rows_.data();
    if (!sparse_ && (y0 != rowsY0_ || y1 != rowsY1_ || wy != rowsW_)) {
        const int bytes = columns * tex.bpp;
        for (int k = 0; k < bytes; ++k)
            rows[k] = static_cast<uint8_t>((r0[k] * u + r1[k] * v + 128) >> 8);
        std::memcpy(rows + bytes, rows + bytes - tex.bpp, tex.bpp); // the right neighbour of the last
        rowsY0_ = y0, rowsY1_ = y1, rowsW_ = wy;
    }
    auto mix = [u, v](uint8_t a, uint8_t b) { return static_cast<uint16_t>((a * u + b * v + 128) >> 8); };
    auto pair = [&](int i) -> V8 {
        const int a = taps[i].a;
        if (!sparse_) {
            if (!alphaOnly) return Load(rows + 4 * a);
            return V8{255, 255, 255, rows[a], 255, 255, 255, rows[a + 1]};
        }
        if (!alphaOnly) return (Load(r0 + 4 * a) * u + Load(r1 + 4 * a) * v + 128) >> 8;
        return V8{255, 255, 255, mix(r0[a], r1[a]), 255, 255, 255, mix(r0[a + 1], r1[a + 1])};
    };
    const V8* weights = weights_.data();
    int i = 0;
    for (; i + 1 < n; i += 2) {
        const V8 p = pair(i) * weights[i], q = pair(i + 1) * weights[i + 1];
        const V8 sum = __builtin_shufflevector(p, q, 0, 1, 2, 3, 8, 9, 10, 11) +
                       __builtin_shufflevector(p, q, 4, 5, 6, 7, 12, 13, 14, 15);
        Store(out + 4 * i, (sum + 128) >> 8);
    }
    if (i < n) {
        const V8 p = pair(i) * weights[i];
        Store(out + 4 * i, (p + __builtin_shufflevector(p, p, 4, 5, 6, 7, 0, 1, 2, 3) + 128) >> 8, 1);
    }
    return out;
}

bool SpanFiller::OneColour(const Surface& tex, const Span& s, Color32& colour) const {
    // The rows read: those of the first and last output rows and every one between.
    const auto rows = [&](int j, int& lo, int& hi) {
        const int fy = s.fy0 + j * s.dfy;
        if (unit_) {
            lo = hi = std::clamp((fy + 0x8000) >> 16, 0, tex.h - 1);
            return;
        }
        int weight;
        Axis(fy, tex.h, lo, hi, weight);
    };
    int a0, a1, b0, b1;
    rows(0, a0, a1);
    rows(s.area.h - 1, b0, b1);
    const int y0 = std::min(a0, b0), y1 = std::max(a1, b1);
    // Worth looking only where the region is much smaller than what it covers.
    if (static_cast<int64_t>(columns_) * (y1 - y0 + 1) * 4 > static_cast<int64_t>(s.area.w) * s.area.h)
        return false;
    const size_t stride = static_cast<size_t>(tex.w) * tex.bpp, bpp = static_cast<size_t>(tex.bpp);
    const uint8_t* first = tex.px.data() + y0 * stride + firstColumn_ * bpp;
    for (int y = y0; y <= y1; ++y) {
        const uint8_t* row = tex.px.data() + y * stride + firstColumn_ * bpp;
        for (int i = 0; i < columns_; ++i)
            if (std::memcmp(row + i * bpp, first, bpp) != 0) return false;
    }
    colour = TexelAt(tex, firstColumn_, y0);
    return true;
}

void SpanFiller::Fill(Surface& dst, const Surface* tex, const Span& s, Color32 color, BlendMode mode) {
    if (s.area.empty()) return;
    const int n = s.area.w;
    if (tex) {
        // Every row samples the same columns: work their taps out once. A tap's second column is
        // always its right neighbour; at the clamped edges one of the two weighs nothing.
        unit_ = std::abs(s.dfx - 0x10000) <= 1 && std::abs(s.dfy - 0x10000) <= 1;
        taps_.resize(static_cast<size_t>(n));
        weights_.resize(static_cast<size_t>(n));
        int lo = INT_MAX, hi = INT_MIN, fx = s.fx0;
        for (int i = 0; i < n; ++i, fx += s.dfx) {
            int x0, x1, w;
            if (unit_) {
                x0 = x1 = std::clamp((fx + 0x8000) >> 16, 0, tex->w - 1), w = 0;
            } else {
                Axis(fx, tex->w, x0, x1, w);
            }
            if (!unit_ && x0 == tex->w - 1 && x0 > 0)
                x0 -= 1, x1 = x0 + 1, w = 256; // the pair stays in the row
            taps_[i].a = x0;
            const auto near = static_cast<uint16_t>(256 - w), far = static_cast<uint16_t>(w);
            weights_[i] = V8{near, near, near, near, far, far, far, far};
            lo = std::min(lo, x0), hi = std::max(hi, x1);
        }
        for (Tap& t : taps_)
            t.a -= lo;
        firstColumn_ = lo, columns_ = hi - lo + 1;
        sparse_ = columns_ > n;
        texels_.resize(static_cast<size_t>(n) * 4);
        if (!unit_ && !sparse_) rows_.resize(static_cast<size_t>(columns_ + 1) * 4);
        rowsY0_ = -1;
        // A stretched region of one colour (shades, panel centres) samples to exactly that colour,
        // as the bilinear weights add up to one: it is a fill with the tinted texel.
        Color32 texel;
        if (!sparse_ && OneColour(*tex, s, texel)) {
            color = color == Color32{255, 255, 255, 255} ? texel : Tint(texel, color, mode);
            tex = nullptr;
        }
    }
    if (!tex && color.a == 0 && mode == BlendMode::Blend) return; // nothing shows
    for (int j = 0; j < s.area.h; ++j) {
        uint8_t* d = dst.px.data() + (static_cast<size_t>(s.area.y + j) * dst.w + s.area.x) * 4;
        if (tex)
            BlendRow(d, Texels(*tex, s, j), n, color, mode);
        else
            FillRow(d, n, color, mode);
    }
}

Color32 SampleBilinear(const Surface& tex, int fx, int fy) {
    int x0, x1, wx, y0, y1, wy;
    Axis(fx, tex.w, x0, x1, wx);
    Axis(fy, tex.h, y0, y1, wy);
    auto lerp = [](Color32 a, Color32 b, int w) {
        auto ch = [w](uint8_t p, uint8_t q) {
            return static_cast<uint8_t>((p * (256 - w) + q * w + 128) >> 8);
        };
        return Color32{ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
    };
    return lerp(lerp(TexelAt(tex, x0, y0), TexelAt(tex, x1, y0), wx),
                lerp(TexelAt(tex, x0, y1), TexelAt(tex, x1, y1), wx), wy);
}

Color32 Tint(Color32 texel, Color32 color, BlendMode mode) {
    uint8_t px[4];
    Store(px, Tinted(Pair(texel), Pair(color), mode), 1);
    return {px[0], px[1], px[2], px[3]};
}

void BlendPixel(uint8_t* d, Color32 s, BlendMode mode) {
    Put(d, Pair(s), mode, 1);
}

} // namespace Engine::Platform
