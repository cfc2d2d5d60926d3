// The span filler's vectorised rows against a plain pixel-by-pixel model of the same fixed-point
// arithmetic (bilinear rows blended first, then columns; tint and blend divided by 255, rounded),
// exactly, over random spans: unit, magnified, minified and mirrored steps, edges clamped, widths
// that leave partial groups, every format and blend mode, tinted and not, transparent and opaque
// texel runs, textures of one colour and of one colour a row.
#include "platform/headless/SpanFill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace Engine;
using Platform::Span;
using Platform::Surface;
using Render::BlendMode;

namespace {

int Mul255(int a, int b) {
    const int t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

std::array<int, 4> Texel(const Surface& t, int x, int y) {
    const uint8_t* p = &t.px[(static_cast<size_t>(y) * t.w + x) * t.bpp];
    if (t.format == TextureFormat::Alpha8) return {255, 255, 255, p[0]};
    return {p[0], p[1], p[2], p[3]};
}

// Texel coordinate f (16.16, half a texel back) on an axis of `size` texels: the two read and the
// second's weight out of 256, kept inside the texture.
void Axis(int f, int size, int& i0, int& i1, int& w) {
    i0 = f >> 16, w = (f >> 8) & 255, i1 = i0 + 1;
    if (i0 < 0) i0 = i1 = 0, w = 0;
    if (i0 >= size - 1) i0 = i1 = size - 1, w = 0;
}

// The sample of one pixel as the device defines it.
std::array<int, 4> Sample(const Surface& t, const Span& s, int i, int j) {
    const int fx = s.fx0 + i * s.dfx, fy = s.fy0 + j * s.dfy;
    if (std::abs(s.dfx - 0x10000) <= 1 && std::abs(s.dfy - 0x10000) <= 1)
        return Texel(t, std::clamp((fx + 0x8000) >> 16, 0, t.w - 1),
                     std::clamp((fy + 0x8000) >> 16, 0, t.h - 1));
    int x0, x1, wx, y0, y1, wy;
    Axis(fx, t.w, x0, x1, wx);
    Axis(fy, t.h, y0, y1, wy);
    if (x0 == t.w - 1 && x0 > 0) x0 -= 1, x1 = x0 + 1, wx = 256;
    std::array<int, 4> out{};
    const auto a0 = Texel(t, x0, y0), a1 = Texel(t, x0, y1), b0 = Texel(t, x1, y0), b1 = Texel(t, x1, y1);
    for (int k = 0; k < 4; ++k) {
        const int left = (a0[k] * (256 - wy) + a1[k] * wy + 128) >> 8;
        const int right = (b0[k] * (256 - wy) + b1[k] * wy + 128) >> 8;
        out[k] = (left * (256 - wx) + right * wx + 128) >> 8;
    }
    return out;
}

void Blend(uint8_t* d, std::array<int, 4> s, Color32 tint, BlendMode mode) {
    const int c[4] = {tint.r, tint.g, tint.b, tint.a};
    for (int k = 0; k < 4; ++k) {
        s[k] = Mul255(s[k], c[k]);
        if (mode == BlendMode::Premultiplied && k < 3) s[k] = Mul255(s[k], tint.a);
    }
    const int a = s[3];
    for (int k = 0; k < 4; ++k) {
        if (mode == BlendMode::Replace) {
            d[k] = static_cast<uint8_t>(s[k]);
            continue;
        }
        const int src = mode == BlendMode::Blend && k < 3 ? Mul255(s[k], a) : s[k];
        d[k] = static_cast<uint8_t>(std::min(255, src + Mul255(d[k], 255 - a)));
    }
}

Surface RandomTexture(std::mt19937& rng) {
    Surface t;
    t.w = 1 + static_cast<int>(rng() % 40), t.h = 1 + static_cast<int>(rng() % 30);
    t.format = rng() % 4 == 0 ? TextureFormat::Alpha8 : TextureFormat::RGBA32;
    t.bpp = t.format == TextureFormat::Alpha8 ? 1 : 4;
    t.px.resize(static_cast<size_t>(t.w) * t.h * t.bpp);
    for (auto& b : t.px)
        b = static_cast<uint8_t>(rng());
    // Runs of transparent and of opaque texels, and now and then a texture of one colour or one
    // whose rows are each of one colour (a vertical gradient).
    const int alpha = t.bpp - 1;
    for (size_t i = 0; i < t.px.size() / t.bpp; ++i) {
        const size_t run = (i / 5) % 3;
        if (run < 2) t.px[i * t.bpp + alpha] = run == 0 ? 0 : 255;
    }
    const unsigned kind = rng() % 6;
    const size_t row = static_cast<size_t>(t.w) * t.bpp;
    if (kind == 0)
        for (size_t i = t.bpp; i < t.px.size(); ++i)
            t.px[i] = t.px[i % t.bpp];
    if (kind == 1)
        for (size_t i = 0; i < t.px.size(); ++i)
            t.px[i] = t.px[i / row * row + i % t.bpp];
    return t;
}

TEST(SpanFiller, RowsMatchThePixelModelExactly) {
    std::mt19937 rng(23);
    Platform::SpanFiller filler; // one filler throughout, as the device keeps it
    constexpr int kW = 48, kH = 24;
    const int steps[] = {0x10000, 0x10000 - 1, 0x4000,  0x9c40,   0xe000,
                         0x18000, 0x2a000,     0x48000, -0x10000, -0x7000};
    int spans = 0, wrong = 0;
    for (int round = 0; round < 400; ++round) {
        const Surface tex = RandomTexture(rng);
        Surface dst;
        dst.w = kW, dst.h = kH;
        dst.px.resize(static_cast<size_t>(kW) * kH * 4);
        for (auto& b : dst.px)
            b = static_cast<uint8_t>(rng());
        const Surface before = dst;
        Span s;
        s.area.x = static_cast<int>(rng() % 10), s.area.y = static_cast<int>(rng() % 6);
        s.area.w = 1 + static_cast<int>(rng() % (kW - s.area.x)),
        s.area.h = 1 + static_cast<int>(rng() % (kH - s.area.y));
        s.dfx = steps[rng() % std::size(steps)], s.dfy = rng() % 3 ? s.dfx : steps[rng() % std::size(steps)];
        // Starts from a little outside the texture to well inside it, with any fraction.
        s.fx0 = static_cast<int>(rng() % (static_cast<unsigned>(tex.w + 4) << 16)) - (2 << 16);
        s.fy0 = static_cast<int>(rng() % (static_cast<unsigned>(tex.h + 4) << 16)) - (2 << 16);
        if (rng() % 3 == 0) s.fx0 &= ~0xffff, s.fy0 &= ~0xffff; // whole texels
        const Color32 tint = rng() % 2 ? Color32{255, 255, 255, 255}
                                       : Color32{static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                                                 static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng())};
        const auto mode = static_cast<BlendMode>(rng() % 3);
        filler.Fill(dst, &tex, s, tint, mode);
        ++spans;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const size_t at = (static_cast<size_t>(y) * kW + x) * 4;
                uint8_t want[4];
                std::copy_n(&before.px[at], 4, want);
                const bool inside =
                    x >= s.area.x && x < s.area.x + s.area.w && y >= s.area.y && y < s.area.y + s.area.h;
                if (inside) Blend(want, Sample(tex, s, x - s.area.x, y - s.area.y), tint, mode);
                if (std::equal(want, want + 4, &dst.px[at])) continue;
                if (wrong++ < 5)
                    ADD_FAILURE() << "span " << round << " (" << tex.w << " x " << tex.h << ", format "
                                  << static_cast<int>(tex.format) << ", mode " << static_cast<int>(mode)
                                  << ", steps " << s.dfx << " " << s.dfy << "): pixel (" << x << ", " << y
                                  << ") is " << int(dst.px[at]) << " " << int(dst.px[at + 1]) << " "
                                  << int(dst.px[at + 2]) << " " << int(dst.px[at + 3]) << ", expected "
                                  << int(want[0]) << " " << int(want[1]) << " " << int(want[2]) << " "
                                  << int(want[3]);
            }
    }
    EXPECT_EQ(wrong, 0) << "over " << spans << " spans";
}

} // namespace
