// The software rasteriser's quads against a plain per-pixel reference: bilinear sampling with the
// edges clamped, texel for texel at unit scale, tints, every blend mode, every texture format, odd
// widths and mirrored quads, a clip, and quads turned by an angle (drawn as two triangles, whose
// shared edge must cover each pixel once).
#include "platform/headless/SoftwareDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace Engine;
using Render::BlendMode;
using Render::IntRect;
using Render::Vertex;

namespace {

// Each case describes one textured quad, which the test draws through SoftwareDevice over a noise
// background. It then reads the target back and compares every channel with a reference worked out
// in floating point. Turned links the tilted quad on the target with the upright one the reference
// samples: forwards for the corners to draw, backwards for each pixel centre. A separate test
// covers quads without a texture. The last three fields have defaults, so plain cases can stop at
// the blend mode.
struct Case {
    const char* name;
    TextureFormat format;
    float x0, y0, x1, y1; // the quad in target pixels (y down)
    float u0, v0, u1, v1; // uv at (x0, y0) and (x1, y1)
    Color32 tint;
    BlendMode mode;
    bool clip = false;      // drawn through a clip rectangle
    bool oneColour = false; // every texel the same
    float degrees = 0;      // the quad turned about its centre
};

// The point turned by the case's angle about the quad's centre (or back, with sign -1).
std::array<double, 2> Turned(const Case& c, double x, double y, double sign = 1) {
    // With y down, a positive angle turns clockwise on the target. In the quarter-turn case the
    // centre is (27.5, 24), so the point (45, 24) goes to (27.5, 41.5).
    const double a = sign * c.degrees * 3.14159265358979 / 180, cx = (c.x0 + c.x1) / 2.0,
                 cy = (c.y0 + c.y1) / 2.0;
    return {cx + (x - cx) * std::cos(a) - (y - cy) * std::sin(a),
            cy + (x - cx) * std::sin(a) + (y - cy) * std::cos(a)};
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Width and height differ in both the target and the texture, so a mix-up of the two shows as
// wrong pixels.
constexpr int kW = 61, kH = 47, kTexW = 13, kTexH = 9;

// RGBA of texel (x, y) as the device shows it: RGB is opaque, alpha-only is white.
Color32 TexelOf(const std::vector<uint8_t>& px, TextureFormat f, int x, int y) {
    // Rows are packed without padding: in RGB24, texel (2, 1) starts at byte (1 * 13 + 2) * 3 =
    // 45.
    const int bpp = Texture2D::BytesPerPixel(f);
    const uint8_t* p = &px[(static_cast<size_t>(y) * kTexW + x) * bpp];
    if (f == TextureFormat::RGBA32) return {p[0], p[1], p[2], p[3]};
    if (f == TextureFormat::RGB24) return {p[0], p[1], p[2], 255};
    return {255, 255, 255, p[0]};
}

// What one pixel should become, in floating point.
std::array<double, 4> Expected(const Case& c, const std::vector<uint8_t>& tex, Color32 under, int px,
                               int py) {
    // Sampling starts at the pixel's centre, hence the halves, turned back into the upright quad
    // where uv runs straight along x and y.
    const auto [qx, qy] = Turned(c, px + 0.5, py + 0.5, -1);
    const double tx = (qx - c.x0) / (c.x1 - c.x0), ty = (qy - c.y0) / (c.y1 - c.y0);
    // Texel centres lie at half positions, so taking off 0.5 makes whole numbers mean exact
    // texels. For the quad from 3 to 16, pixel 3 gives 0.5 / 13 * 13 - 0.5 = 0, which is texel 0
    // alone. Mirrored quads need no special case, as u1 - u0 is simply negative.
    const double u = (c.u0 + tx * (c.u1 - c.u0)) * kTexW - 0.5, v = (c.v0 + ty * (c.v1 - c.v0)) * kTexH - 0.5;
    // Near an edge the sample reaches half a texel outside the texture; clamping repeats the
    // border texel there instead of reading out of range or wrapping round.
    auto clampX = [](int x) { return std::clamp(x, 0, kTexW - 1); };
    auto clampY = [](int y) { return std::clamp(y, 0, kTexH - 1); };
    // Floor, because a plain cast rounds towards zero: at u = -0.3 it would give texel 0 and a
    // negative weight, where floor gives -1 and a weight of 0.7.
    const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
    const double fx = u - x0, fy = v - y0;
    std::array<double, 4> s{};
    // Member pointers let the loops below treat r, g, b and a as channels 0 to 3.
    const uint8_t Color32::*ch[4] = {&Color32::r, &Color32::g, &Color32::b, &Color32::a};
    for (int k = 0; k < 4; ++k) {
        auto at = [&](int x, int y) { return TexelOf(tex, c.format, clampX(x), clampY(y)).*ch[k] * 1.0; };
        s[k] = (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
               (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
        // The tint scales alpha as well as colour, so a below is the texture's alpha times the
        // tint's.
        s[k] *= c.tint.*ch[k] / 255.0;
    }
    const double a = s[3] / 255;
    std::array<double, 4> d{double(under.r), double(under.g), double(under.b), double(under.a)}, out{};
    for (int k = 0; k < 4; ++k) {
        switch (c.mode) {
        case BlendMode::Replace:
            out[k] = s[k];
            break;
        case BlendMode::Blend:
            // Colour is weighted by the source alpha, but the alpha channel adds its source value
            // unweighted; weighting it too would make translucent results too transparent.
            out[k] = (k < 3 ? s[k] * a : s[3]) + d[k] * (1 - a);
            break;
        case BlendMode::Premultiplied:
            // The colour is taken to carry the texture's alpha already, so only the tint's alpha
            // still scales it. Noise texels can be brighter than their alpha allows, hence the
            // cap: red 200 with alpha 0 under kTint gives 200 * 200 / 255 * 180 / 255 = 110.7, and
            // over a background of 200 the sum would be 310.7.
            out[k] = std::min(255.0, (k < 3 ? s[k] * c.tint.a / 255.0 : s[3]) + d[k] * (1 - a));
            break;
        }
    }
    return out;
}

class SoftwareQuads : public testing::TestWithParam<Case> {};

TEST_P(SoftwareQuads, MatchThePerPixelReference) {
    const Case& c = GetParam();
    // The fixed seed gives the same noise on every run, so a failing pixel can be found again.
    std::mt19937 rng(7);
    Platform::SoftwareDevice device(kW, kH);
    const int bpp = Texture2D::BytesPerPixel(c.format);
    std::vector<uint8_t> tex(static_cast<size_t>(kTexW) * kTexH * bpp);
    for (auto& b : tex)
        b = static_cast<uint8_t>(rng());
    // Visits the alpha of every third texel and alternates: texel 0 opaque, texel 3 transparent,
    // texel 6 opaque, so both extremes occur among the random values.
    if (c.format == TextureFormat::RGBA32) // some texels fully transparent, some opaque
        for (size_t i = 3; i < tex.size(); i += 4 * 3)
            tex[i] = (i / 12) % 2 ? 0 : 255;
    // Repeats the first texel over the rest, channel by channel through i % bpp. It runs after the
    // alpha step, so an RGBA texture of one colour is fully opaque.
    if (c.oneColour)
        for (size_t i = bpp; i < tex.size(); ++i)
            tex[i] = tex[i % bpp];
    Render::DeviceTexture* texture = device.CreateTexture(kTexW, kTexH, c.format);
    ASSERT_NE(texture, nullptr);
    device.UpdateTexture(texture, tex.data(), kTexW * bpp);

    // A background of noise, given as a texture copied texel for texel.
    std::vector<uint8_t> background(static_cast<size_t>(kW) * kH * 4);
    for (auto& b : background)
        b = static_cast<uint8_t>(rng());
    Render::DeviceTexture* back = device.CreateTexture(kW, kH, TextureFormat::RGBA32);
    device.UpdateTexture(back, background.data(), kW * 4);
    const Color32 white{255, 255, 255, 255};
    // v grows with y, so the first row of texture data lands on the top row of the target and
    // background can be indexed directly as the pixels beneath the quad.
    const Vertex full[4] = {{{0, kH}, white, {0, 1}},
                            {{0, 0}, white, {0, 0}},
                            {{kW, 0}, white, {1, 0}},
                            {{kW, kH}, white, {1, 1}}};
    // Both triangles use the diagonal from corner 0 to corner 2; a pixel on it drawn twice would
    // blend twice and miss the reference.
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    device.DrawTriangles(back, full, 4, quad, 6, BlendMode::Replace);

    // Half-open like the quads: columns 20 to 36 and rows 5 to 34 may change.
    const IntRect clip{20, 5, 17, 30};
    if (c.clip) device.SetClip(&clip);
    // Only the position is turned; the uv stays with its corner, so the picture turns along with
    // the quad.
    auto corner = [&](float x, float y, float u, float v) {
        const auto [tx, ty] = Turned(c, x, y);
        return Vertex{{static_cast<float>(tx), static_cast<float>(ty)}, c.tint, {u, v}};
    };
    const Vertex v[4] = {corner(c.x0, c.y1, c.u0, c.v1), corner(c.x0, c.y0, c.u0, c.v0),
                         corner(c.x1, c.y0, c.u1, c.v0), corner(c.x1, c.y1, c.u1, c.v1)};
    device.DrawTriangles(texture, v, 4, quad, 6, c.mode);
    device.SetClip(nullptr);
    std::vector<uint8_t> got(background.size());
    ASSERT_TRUE(device.ReadPixels({0, 0, kW, kH}, got.data()));

    // Puts the edges in order, so the inside test below holds whichever way a case lists its
    // corners.
    const float left = std::min(c.x0, c.x1), right = std::max(c.x0, c.x1);
    const float top = std::min(c.y0, c.y1), bottom = std::max(c.y0, c.y1);
    int covered = 0, wrong = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const size_t i = (static_cast<size_t>(y) * kW + x) * 4;
            const Color32 under{background[i], background[i + 1], background[i + 2], background[i + 3]};
            // The pixel is turned back rather than the edges forward, so the inside test stays a
            // plain comparison with an upright rectangle.
            const auto [qx, qy] = Turned(c, x + 0.5, y + 0.5, -1);
            // A turned quad's edges cross pixel centres at any distance: those within a hair of
            // an edge may go either way.
            const double edge = std::min(
                {std::abs(qx - left), std::abs(qx - right), std::abs(qy - top), std::abs(qy - bottom)});
            if (c.degrees != 0 && edge < 1e-3) continue;
            // Left and top edges belong to the quad, right and bottom ones do not. This decides
            // edges that run through pixel centres: a left edge at 5.5 includes pixel 5, a right
            // edge at 50.5 leaves out pixel 50.
            bool inside = qx >= left && qx < right && qy >= top && qy < bottom;
            if (c.clip)
                inside = inside && x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
            // Pixels outside the quad or the clip must keep the background, so stray drawing fails
            // as well.
            std::array<double, 4> want{double(under.r), double(under.g), double(under.b), double(under.a)};
            if (inside) {
                want = Expected(c, tex, under, x, y);
                ++covered;
            }
            for (int k = 0; k < 4; ++k)
                if (std::abs(got[i + k] - want[k]) > 3 && wrong++ < 5)
                    ADD_FAILURE() << c.name << ": pixel (" << x << ", " << y << ") channel " << k << " is "
                                  << int(got[i + k]) << ", expected " << want[k]
                                  << (inside ? "" : " (outside the quad)");
        }
    // Without this, a case whose quad covers no pixel would pass by comparing nothing but
    // background.
    EXPECT_GT(covered, 0) << c.name;
    EXPECT_EQ(wrong, 0) << c.name;
    device.DestroyTexture(texture);
    device.DestroyTexture(back);
}

const Color32 kWhite{255, 255, 255, 255}, kTint{200, 120, 255, 180};
// The values after the blend mode are clip, oneColour and degrees in that order, so a turned case
// has to spell out the two flags before its angle.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoftwareQuads,
    testing::Values(
        Case{"unit RGBA", TextureFormat::RGBA32, 3, 4, 16, 13, 0, 0, 1, 1, kWhite, BlendMode::Blend},
        Case{"magnified RGBA", TextureFormat::RGBA32, 2.3f, 1.7f, 57.6f, 44.2f, 0, 0, 1, 1, kWhite,
             BlendMode::Blend},
        Case{"minified RGB", TextureFormat::RGB24, 5.5f, 6.25f, 12.75f, 11, 0, 0, 1, 1, kWhite,
             BlendMode::Blend},
        Case{"magnified RGB, odd width, tinted", TextureFormat::RGB24, 1, 2, 40, 30, 0.1f, 0.2f, 0.9f, 0.7f,
             kTint, BlendMode::Blend},
        Case{"alpha only, tinted", TextureFormat::Alpha8, 4, 4, 50.5f, 41, 0, 0, 1, 1, kTint,
             BlendMode::Blend},
        Case{"minified alpha only", TextureFormat::Alpha8, 30.5f, 20, 37, 24.5f, 0, 0, 1, 1, kTint,
             BlendMode::Blend},
        Case{"unit alpha only", TextureFormat::Alpha8, 10, 10, 23, 19, 0, 0, 1, 1, kTint, BlendMode::Blend},
        Case{"mirrored both ways", TextureFormat::RGBA32, 3, 3, 44, 38, 1, 1, 0, 0, kWhite, BlendMode::Blend},
        Case{"replace, tinted", TextureFormat::RGBA32, 0, 0, 33.3f, 21.7f, 0, 0, 1, 1, kTint,
             BlendMode::Replace},
        Case{"premultiplied, tinted", TextureFormat::RGBA32, 7, 9, 52, 40, 0, 0, 1, 1, kTint,
             BlendMode::Premultiplied},
        Case{"clipped", TextureFormat::RGB24, 0, 0, 61, 47, 0, 0, 1, 1, kWhite, BlendMode::Blend, true},
        Case{"reaching outside the target", TextureFormat::RGBA32, -20, -10, 70, 60, 0, 0, 1, 1, kWhite,
             BlendMode::Blend},
        Case{"one colour stretched, tinted", TextureFormat::RGBA32, 1.5f, 2, 58, 45, 0.2f, 0.3f, 0.6f, 0.5f,
             kTint, BlendMode::Blend, false, true},
        Case{"one colour stretched, premultiplied", TextureFormat::RGBA32, 0, 0, 61, 47, 0, 0, 1, 1, kTint,
             BlendMode::Premultiplied, false, true},
        Case{"one colour stretched, alpha only, replace", TextureFormat::Alpha8, 3, 1, 60, 46, 0, 0, 1, 1,
             kTint, BlendMode::Replace, false, true},
        Case{"one colour stretched, clipped", TextureFormat::RGB24, 0, 0, 61, 47, 0, 0, 1, 1, kWhite,
             BlendMode::Blend, true, true},
        Case{"turned, magnified RGBA, translucent", TextureFormat::RGBA32, 8.3f, 6.1f, 50.2f, 38.7f, 0, 0, 1,
             1, kTint, BlendMode::Blend, false, false, 27},
        Case{"turned a quarter, alpha only", TextureFormat::Alpha8, 10, 8, 45, 40, 0, 0, 1, 1, kTint,
             BlendMode::Blend, false, false, 90},
        Case{"turned, minified RGB", TextureFormat::RGB24, 25.5f, 18.25f, 33.75f, 25, 0, 0, 1, 1, kWhite,
             BlendMode::Blend, false, false, 200},
        Case{"turned, mirrored, premultiplied", TextureFormat::RGBA32, 5, 4, 55, 42, 1, 1, 0, 0, kTint,
             BlendMode::Premultiplied, false, false, -41},
        Case{"turned, replace, clipped", TextureFormat::RGBA32, 3, 2, 58, 44, 0.1f, 0.2f, 0.8f, 0.9f, kWhite,
             BlendMode::Replace, true, false, 13},
        Case{"turned, reaching outside the target", TextureFormat::RGB24, -25, -15, 80, 65, 0, 0, 1, 1, kTint,
             BlendMode::Blend, false, false, 65}),
    [](const testing::TestParamInfo<Case>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must be
        // unique: "unit RGBA" becomes unit_RGBA, and names that differ only in punctuation would
        // clash.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// Fills: opaque, translucent and transparent colours over a background.
TEST(SoftwareFills, ColoursBlendOverWhatIsThere) {
    // One row of the target for each of the three fills, so they cannot affect one another.
    Platform::SoftwareDevice device(9, 3);
    device.Clear({40, 80, 120, 255});
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    auto fill = [&](float y0, Color32 c) {
        // The uv is left empty because no texture is passed; the colour comes from the vertices
        // alone.
        const Vertex v[4] = {{{0, y0 + 1}, c, {}}, {{0, y0}, c, {}}, {{9, y0}, c, {}}, {{9, y0 + 1}, c, {}}};
        device.DrawTriangles(nullptr, v, 4, quad, 6, BlendMode::Blend);
    };
    fill(0, {250, 10, 0, 255});
    fill(1, {200, 200, 200, 128});
    fill(2, {255, 255, 255, 0});
    std::vector<uint8_t> px(9 * 3 * 4);
    ASSERT_TRUE(device.ReadPixels({0, 0, 9, 3}, px.data()));
    for (int x = 0; x < 9; ++x) {
        EXPECT_EQ(px[x * 4], 250);
        // Row 1 starts at pixel 9. Red becomes (25600 + 5080) / 255, about 120.3, and blue about
        // 160.2, so a tolerance of 1 allows either rounding.
        EXPECT_NEAR(px[(9 + x) * 4], (200 * 128 + 40 * 127) / 255.0, 1);
        EXPECT_NEAR(px[(9 + x) * 4 + 2], (200 * 128 + 120 * 127) / 255.0, 1);
        EXPECT_EQ(px[(18 + x) * 4 + 1], 80) << "a transparent fill leaves the pixel";
    }
}

} // namespace
