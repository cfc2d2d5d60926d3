// The pixel loops vectorise and inline only at the higher optimisation level; they decide the
// headless frame time.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif
#include "platform/headless/SpanFill.h"

#include <algorithm>
#include <climits>
#include <cstring>

// The row loops are built twice on x86-64 with GCC, for AVX2 and for the SSE2 baseline, and the
// loader picks one for the processor; elsewhere once, for the target's own vectors.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QUILTRA_ROW_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define QUILTRA_ROW_CLONES
#endif

namespace Engine::Platform {
namespace {
using Render::BlendMode;

// Pixels in 16-bit lanes, four lanes (RGBA) each (GCC and Clang vector extensions: SSE2, AVX2 or
// NEON registers). Every product below is of a value of at most 255 and one of at most 256, so it
// fits a lane. A group is four pixels; bilinear sampling reads a pair of texels for each of them.
using Lanes = SpanFiller::Lanes; // one pixel's texel pair
using V16 = uint16_t __attribute__((vector_size(32)));
using V32 = uint16_t __attribute__((vector_size(64)));
using U8x16 = uint8_t __attribute__((vector_size(16)));
using U8x32 = uint8_t __attribute__((vector_size(32)));
using U32x4 = uint32_t __attribute__((vector_size(16)));
using U64x4 = uint64_t __attribute__((vector_size(32)));
constexpr int kGroup = 4;

// `count` (1 to 4) pixels; the lanes past them are zero.
[[gnu::always_inline]] inline V16 Load(const uint8_t* p, int count = kGroup) {
    U8x16 b{};
    std::memcpy(&b, p, static_cast<size_t>(count) * 4);
    return __builtin_convertvector(b, V16);
}
[[gnu::always_inline]] inline void Store(uint8_t* p, V16 v, int count = kGroup) {
    const U8x16 b = __builtin_convertvector(v, U8x16);
    std::memcpy(p, &b, static_cast<size_t>(count) * 4);
}
inline V16 Splat(Color32 c) {
    return V16{c.r, c.g, c.b, c.a, c.r, c.g, c.b, c.a, c.r, c.g, c.b, c.a, c.r, c.g, c.b, c.a};
}
// a * b / 255, rounded, lane by lane.
template <class V> [[gnu::always_inline]] inline V Mul(V a, V b) {
    const V t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}
// Lanes of at most 510 clamped to 255.
[[gnu::always_inline]] inline V16 Min255(V16 v) {
    return (v | -(v >> 8)) & 255;
}
// Each pixel's alpha in all four of its lanes.
[[gnu::always_inline]] inline V16 Alphas(V16 v) {
    return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
}
constexpr V16 kAlphaLanes{0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};

// The vertex colour applied to texels: `color` times the texel, premultiplied sources also times
// `alpha` (the colour's alpha in the colour lanes, 255 in the alpha lane).
struct TintLanes {
    V16 color, alpha;
    bool white, premultiplied;
    TintLanes(Color32 c, BlendMode mode)
        : color(Splat(c)), alpha(Splat({c.a, c.a, c.a, 255})), white(c == Color32{255, 255, 255, 255}),
          premultiplied(mode == BlendMode::Premultiplied) {}
    [[gnu::always_inline]] V16 operator()(V16 t) const {
        if (white) return t;
        const V16 out = Mul(t, color);
        return premultiplied ? Mul(out, alpha) : out;
    }
};

// Writes source pixels (straight alpha, or premultiplied for that mode) over the target pixels.
// Whole groups opaque are stored as they are and, blended, whole groups transparent are skipped;
// the sum below gives every pixel the same either way.
template <BlendMode mode> [[gnu::always_inline]] inline void Put(uint8_t* d, V16 s, int count = kGroup) {
    if constexpr (mode != BlendMode::Replace) {
        const uint16_t all = s[3] & s[7] & s[11] & s[15];
        if (all != 255) {
            if (mode == BlendMode::Blend && (s[3] | s[7] | s[11] | s[15]) == 0) return;
            // Straight alpha: colour times alpha; the alpha lane keeps the source alpha (a * 255 / 255).
            const V16 a = Alphas(s);
            const V16 src = mode == BlendMode::Blend ? Mul(s, a | kAlphaLanes) : s;
            s = Min255(src + Mul(Load(d, count), 255 - a));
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

// What the row loops read: the span's columns worked out once (see SpanFiller).
struct Columns {
    const int* taps;      // per pixel, its column relative to the first read, a whole group past the end
    const Lanes* weights; // per pixel, the weights of its column and the next
    bool alphaOnly;
};

// The texel pairs of a group's pixels, each pair at its own place (`at[k]` its left texel).
template <bool alphaOnly> [[gnu::always_inline]] inline V32 PairsAt(const uint8_t* const* at) {
    if constexpr (alphaOnly) {
        U8x32 b = U8x32{} + 255;
        for (int k = 0; k < kGroup; ++k)
            b[8 * k + 3] = at[k][0], b[8 * k + 7] = at[k][1];
        return __builtin_convertvector(b, V32);
    } else {
        const auto pair = [](const uint8_t* p) {
            uint64_t texels;
            std::memcpy(&texels, p, 8);
            return texels;
        };
        const U64x4 q{pair(at[0]), pair(at[1]), pair(at[2]), pair(at[3])};
        return __builtin_convertvector(reinterpret_cast<U8x32>(q), V32);
    }
}

// The texel pairs of a group's pixels from one row of texels (RGBA, or alpha alone given as white),
// gathered in registers.
template <bool alphaOnly> [[gnu::always_inline]] inline V32 Pairs(const uint8_t* row, const int* a) {
    constexpr int bpp = alphaOnly ? 1 : 4;
    const uint8_t* const at[kGroup] = {row + bpp * a[0], row + bpp * a[1], row + bpp * a[2],
                                       row + bpp * a[3]};
    return PairsAt<alphaOnly>(at);
}

// The group's samples from its texel pairs and their weights.
[[gnu::always_inline]] inline V16 Weigh(V32 pairs, const Lanes* w) {
    V32 weights;
    std::memcpy(&weights, w, sizeof weights);
    const V32 p = pairs * weights;
    const V16 sum = __builtin_shufflevector(p, p, 0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19, 24, 25, 26, 27) +
                    __builtin_shufflevector(p, p, 4, 5, 6, 7, 12, 13, 14, 15, 20, 21, 22, 23, 28, 29, 30, 31);
    return (sum + 128) >> 8;
}

// The texels of a group read texel for texel (in any order).
template <bool alphaOnly> [[gnu::always_inline]] inline V16 Nearest(const uint8_t* row, const int* a) {
    if constexpr (alphaOnly) {
        U8x16 b = U8x16{} + 255;
        for (int k = 0; k < kGroup; ++k)
            b[4 * k + 3] = row[a[k]];
        return __builtin_convertvector(b, V16);
    } else {
        const auto at = [row](int column) {
            uint32_t texel;
            std::memcpy(&texel, row + 4 * column, 4);
            return texel;
        };
        const U32x4 q{at(a[0]), at(a[1]), at(a[2]), at(a[3])};
        return __builtin_convertvector(reinterpret_cast<U8x16>(q), V16);
    }
}

// Samples, tints and writes a row of n pixels, a group at a time: `sample(i)` gives the group at i.
template <BlendMode mode, class Sample>
[[gnu::always_inline]] inline void Row(uint8_t* d, int n, const TintLanes& tint, Sample sample) {
    int i = 0;
    for (; i + kGroup <= n; i += kGroup)
        Put<mode>(d + 4 * i, tint(sample(i)), kGroup);
    if (i < n) Put<mode>(d + 4 * i, tint(sample(i)), n - i);
}

// One target row from texture rows r0 and r1 (weighted u and v; `blended` their blend over the
// span's columns, or null to blend each pixel's pair), or texel for texel from r0 when `unit`.
template <BlendMode mode, bool alphaOnly>
[[gnu::always_inline]] inline void TexturedRow(uint8_t* d, int n, const Columns& c, const TintLanes& tint,
                                               bool unit, const uint8_t* r0, const uint8_t* r1,
                                               const uint8_t* blended, uint16_t u, uint16_t v) {
    if (unit) {
        if (!alphaOnly && c.taps[n - 1] == n - 1) { // in order: straight from the row
            if (tint.white && mode == BlendMode::Replace) {
                std::memcpy(d, r0, static_cast<size_t>(n) * 4);
                return;
            }
            Row<mode>(d, n, tint, [&](int i) { return Load(r0 + 4 * i, std::min(kGroup, n - i)); });
            return;
        }
        Row<mode>(d, n, tint, [&](int i) { return Nearest<alphaOnly>(r0, c.taps + i); });
        return;
    }
    if (blended) {
        Row<mode>(d, n, tint,
                  [&](int i) { return Weigh(Pairs<alphaOnly>(blended, c.taps + i), c.weights + i); });
        return;
    }
    Row<mode>(d, n, tint, [&](int i) {
        const V32 p =
            (Pairs<alphaOnly>(r0, c.taps + i) * u + Pairs<alphaOnly>(r1, c.taps + i) * v + 128) >> 8;
        return Weigh(p, c.weights + i);
    });
}

// A row whose texel coordinate moves in both directions from pixel to pixel: each pixel's two
// rows and two columns found on their own, the pairs read and weighed four pixels at a time.
template <BlendMode mode, bool alphaOnly>
[[gnu::always_inline]] inline void SkewedRow(uint8_t* d, int n, const Surface& tex, int fx, int fy, int dfx,
                                             int dfy, const TintLanes& tint) {
    const size_t stride = static_cast<size_t>(tex.w) * tex.bpp;
    const uint8_t* base = tex.px.data();
    // Inlined: a vector returned from a call would cross between the clone's registers and the
    // baseline's calling convention.
    Row<mode>(
        d, n, tint, [&](int i) __attribute__((always_inline)) {
            const uint8_t* top[kGroup];
            const uint8_t* bottom[kGroup];
            Lanes weights[kGroup];
            V32 down;
            for (int k = 0; k < kGroup; ++k) {
                const auto at = [&](int f, int step) {
                    return static_cast<int>(std::clamp<int64_t>(f + static_cast<int64_t>(i + k) * step,
                                                                INT_MIN / 2, INT_MAX / 2));
                };
                int x0, x1, wx, y0, y1, wy;
                Axis(at(fx, dfx), tex.w, x0, x1, wx);
                if (x0 == tex.w - 1) x0 -= 1, wx = 256; // the pair stays in the row
                Axis(at(fy, dfy), tex.h, y0, y1, wy);
                top[k] = base + y0 * stride + static_cast<size_t>(x0) * tex.bpp;
                bottom[k] = base + y1 * stride + static_cast<size_t>(x0) * tex.bpp;
                const auto near = static_cast<uint16_t>(256 - wx), far = static_cast<uint16_t>(wx);
                weights[k] = Lanes{near, near, near, near, far, far, far, far};
                for (int lane = 0; lane < 8; ++lane)
                    down[8 * k + lane] = static_cast<uint16_t>(wy);
            }
            const V32 p =
                (PairsAt<alphaOnly>(top) * (256 - down) + PairsAt<alphaOnly>(bottom) * down + 128) >> 8;
            return Weigh(p, weights);
        });
}

template <BlendMode mode> [[gnu::always_inline]] inline void FillRow(uint8_t* d, int n, Color32 color) {
    if (mode == BlendMode::Replace || color.a == 255) {
        uint32_t pattern;
        std::memcpy(&pattern, &color, 4);
        for (int i = 0; i < n; ++i)
            std::memcpy(d + 4 * i, &pattern, 4);
        return;
    }
    const V16 c = Splat(color);
    const TintLanes none({255, 255, 255, 255}, mode);
    Row<mode>(d, n, none, [c](int) { return c; });
}
// Every row of a span, `st` holding its columns worked out.
template <BlendMode mode>
[[gnu::always_inline]] inline void Rows(SpanFiller::State& st, Surface& dst, const Surface* tex,
                                        const Span& s, Color32 color) {
    const int n = s.area.w;
    const auto target = [&](int j) {
        return dst.px.data() + (static_cast<size_t>(s.area.y + j) * dst.w + s.area.x) * 4;
    };
    if (!tex) {
        for (int j = 0; j < s.area.h; ++j)
            FillRow<mode>(target(j), n, color);
        return;
    }
    const TintLanes tint(color, mode);
    const Columns c{st.taps.data(), st.weights.data(), tex->format == TextureFormat::Alpha8};
    const size_t stride = static_cast<size_t>(tex->w) * tex->bpp;
    const uint8_t* origin = tex->px.data() + static_cast<size_t>(st.firstColumn) * tex->bpp;
    uint8_t* rows = st.rows.data();
    for (int j = 0; j < s.area.h; ++j) {
        const int fy = s.fy0 + j * s.dfy;
        int y0, y1, wy;
        if (st.unit) {
            y0 = y1 = std::clamp((fy + 0x8000) >> 16, 0, tex->h - 1), wy = 0;
        } else {
            Axis(fy, tex->h, y0, y1, wy);
        }
        const uint8_t *r0 = origin + y0 * stride, *r1 = origin + y1 * stride;
        const uint16_t u = static_cast<uint16_t>(256 - wy), v = static_cast<uint16_t>(wy);
        if (st.rowsUniform) {
            const Color32 a = TexelAt(*tex, st.firstColumn, y0), b = TexelAt(*tex, st.firstColumn, y1);
            const auto mix = [u, v](uint8_t p, uint8_t q) {
                return static_cast<uint8_t>((p * u + q * v + 128) >> 8);
            };
            const Color32 sample{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
            FillRow<mode>(target(j), n, tint.white ? sample : Tint(sample, color, mode));
            continue;
        }
        // Magnified (no more columns than pixels), the two source rows are blended once over all
        // their columns and reused while the next output row reads the same; minified, each pixel
        // blends only its own pair.
        const uint8_t* blended = nullptr;
        if (!st.unit && !st.sparse) {
            if (y0 != st.rowsY0 || y1 != st.rowsY1 || wy != st.rowsW) {
                const int bytes = st.columns * tex->bpp;
                for (int k = 0; k < bytes; ++k)
                    rows[k] = static_cast<uint8_t>((r0[k] * u + r1[k] * v + 128) >> 8);
                std::memcpy(rows + bytes, rows + bytes - tex->bpp,
                            tex->bpp); // the right neighbour of the last
                st.rowsY0 = y0, st.rowsY1 = y1, st.rowsW = wy;
            }
            blended = rows;
        }
        if (c.alphaOnly)
            TexturedRow<mode, true>(target(j), n, c, tint, st.unit, r0, r1, blended, u, v);
        else
            TexturedRow<mode, false>(target(j), n, c, tint, st.unit, r0, r1, blended, u, v);
    }
}

// The rows of a span, for the blend mode.
QUILTRA_ROW_CLONES void DrawRows(SpanFiller::State& st, Surface& dst, const Surface* tex, const Span& s,
                                 Color32 color, BlendMode mode) {
    switch (mode) {
    case BlendMode::Replace:
        return Rows<BlendMode::Replace>(st, dst, tex, s, color);
    case BlendMode::Blend:
        return Rows<BlendMode::Blend>(st, dst, tex, s, color);
    case BlendMode::Premultiplied:
        return Rows<BlendMode::Premultiplied>(st, dst, tex, s, color);
    }
}
// One triangle row, for the blend mode and the texture's format.
template <BlendMode mode>
[[gnu::always_inline]] inline void TriangleRow(uint8_t* d, int n, const Surface* tex, int fx, int fy, int dfx,
                                               int dfy, Color32 color) {
    if (!tex) return FillRow<mode>(d, n, color);
    const TintLanes tint(color, mode);
    if (tex->format == TextureFormat::Alpha8)
        SkewedRow<mode, true>(d, n, *tex, fx, fy, dfx, dfy, tint);
    else
        SkewedRow<mode, false>(d, n, *tex, fx, fy, dfx, dfy, tint);
}

QUILTRA_ROW_CLONES void DrawTriangleRow(uint8_t* d, int n, const Surface* tex, int fx, int fy, int dfx,
                                        int dfy, Color32 color, BlendMode mode) {
    switch (mode) {
    case BlendMode::Replace:
        return TriangleRow<BlendMode::Replace>(d, n, tex, fx, fy, dfx, dfy, color);
    case BlendMode::Blend:
        return TriangleRow<BlendMode::Blend>(d, n, tex, fx, fy, dfx, dfy, color);
    case BlendMode::Premultiplied:
        return TriangleRow<BlendMode::Premultiplied>(d, n, tex, fx, fy, dfx, dfy, color);
    }
}
} // namespace

void SpanFiller::FillRow(Surface& dst, const Surface* tex, int x, int y, int n, int fx, int fy, int dfx,
                         int dfy, Color32 color, BlendMode mode) {
    if (n <= 0 || (!tex && color.a == 0 && mode == BlendMode::Blend)) return;
    DrawTriangleRow(dst.px.data() + (static_cast<size_t>(y) * dst.w + x) * 4, n, tex, fx, fy, dfx, dfy, color,
                    mode);
}

SpanFiller::Uniformity SpanFiller::Uniform(const Surface& tex, const Span& s, Color32& colour) const {
    // The rows read: those of the first and last output rows and every one between.
    const auto rows = [&](int j, int& lo, int& hi) {
        const int fy = s.fy0 + j * s.dfy;
        if (state_.unit) {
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
    const int first = state_.firstColumn, columns = state_.columns;
    // Worth looking only where the region is much smaller than what it covers.
    if (static_cast<int64_t>(columns) * (y1 - y0 + 1) * 4 > static_cast<int64_t>(s.area.w) * s.area.h)
        return Uniformity::Varied;
    const size_t stride = static_cast<size_t>(tex.w) * tex.bpp, bpp = static_cast<size_t>(tex.bpp);
    const uint8_t* firstTexel = tex.px.data() + y0 * stride + first * bpp;
    bool one = true;
    for (int y = y0; y <= y1; ++y) {
        const uint8_t* row = tex.px.data() + y * stride + first * bpp;
        for (int i = 1; i < columns; ++i)
            if (std::memcmp(row + i * bpp, row, bpp) != 0) return Uniformity::Varied;
        one = one && std::memcmp(row, firstTexel, bpp) == 0;
    }
    colour = TexelAt(tex, first, y0);
    return one ? Uniformity::One : Uniformity::Rows;
}

void SpanFiller::Fill(Surface& dst, const Surface* tex, const Span& s, Color32 color, BlendMode mode) {
    if (s.area.empty()) return;
    const int n = s.area.w;
    if (tex) {
        // Every row samples the same columns: work their taps out once. A tap's second column is
        // always its right neighbour; at the clamped edges one of the two weighs nothing. The
        // lists run a group past the span, so that its last group reads whole.
        State& st = state_;
        st.unit = std::abs(s.dfx - 0x10000) <= 1 && std::abs(s.dfy - 0x10000) <= 1;
        st.taps.assign(static_cast<size_t>(n + kGroup), 0);
        st.weights.assign(static_cast<size_t>(n + kGroup), Lanes{});
        int lo = INT_MAX, hi = INT_MIN, fx = s.fx0;
        for (int i = 0; i < n; ++i, fx += s.dfx) {
            int x0, x1, w;
            if (st.unit) {
                x0 = x1 = std::clamp((fx + 0x8000) >> 16, 0, tex->w - 1), w = 0;
            } else {
                Axis(fx, tex->w, x0, x1, w);
            }
            if (!st.unit && x0 == tex->w - 1 && x0 > 0)
                x0 -= 1, x1 = x0 + 1, w = 256; // the pair stays in the row
            st.taps[i] = x0;
            const auto near = static_cast<uint16_t>(256 - w), far = static_cast<uint16_t>(w);
            st.weights[i] = Lanes{near, near, near, near, far, far, far, far};
            lo = std::min(lo, x0), hi = std::max(hi, x1);
        }
        for (int i = 0; i < n; ++i)
            st.taps[i] -= lo;
        st.firstColumn = lo, st.columns = hi - lo + 1;
        st.sparse = st.columns > n;
        if (!st.unit && !st.sparse) st.rows.resize(static_cast<size_t>(st.columns + 1) * 4);
        st.rowsY0 = -1;
        // A stretched region of one colour (shades, panel centres) samples to exactly that colour,
        // as the bilinear weights add up to one: it is a fill with the tinted texel. With each row
        // of one colour (a vertical gradient), each output row is a fill with its rows' blend.
        Color32 texel;
        const Uniformity uniform = st.sparse ? Uniformity::Varied : Uniform(*tex, s, texel);
        st.rowsUniform = uniform == Uniformity::Rows;
        if (uniform == Uniformity::One) {
            color = color == Color32{255, 255, 255, 255} ? texel : Tint(texel, color, mode);
            tex = nullptr;
        }
    }
    if (!tex && color.a == 0 && mode == BlendMode::Blend) return; // nothing shows
    DrawRows(state_, dst, tex, s, color, mode);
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
    Store(px, TintLanes(color, mode)(Splat(texel)), 1);
    return {px[0], px[1], px[2], px[3]};
}

void BlendPixel(uint8_t* d, Color32 s, BlendMode mode) {
    switch (mode) {
    case BlendMode::Replace:
        return Put<BlendMode::Replace>(d, Splat(s), 1);
    case BlendMode::Blend:
        return Put<BlendMode::Blend>(d, Splat(s), 1);
    case BlendMode::Premultiplied:
        return Put<BlendMode::Premultiplied>(d, Splat(s), 1);
    }
}

} // namespace Engine::Platform
