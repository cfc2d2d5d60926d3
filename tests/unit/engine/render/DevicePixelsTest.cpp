// Non-readable textures give their pixels to the device once drawn: they still draw, engine code
// reads them back, a back end going away puts them back, and a composition from them is the same
// as one from a readable copy.
#include "engine/render/Renderer.h"
#include "engine/render/ShadedCompose.h"
#include "support/RenderTestSupport.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::UI;
using RenderTest::Near;
using RenderTest::Shot;

namespace {
// Red grows to the right, green downwards (rows top first).
TexturePtr Gradient(int w, int h, TextureFormat format, bool readable) {
    auto t = std::make_shared<Texture2D>(w, h, format);
    auto px = t->GetRawTextureDataMutable();
    const int bpp = Texture2D::BytesPerPixel(format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = px.data() + (static_cast<size_t>(y) * w + x) * bpp;
            p[0] = static_cast<uint8_t>(x * 255 / (w - 1)), p[1] = static_cast<uint8_t>(y * 255 / (h - 1));
            p[2] = 128;
            if (bpp == 4) p[3] = 255;
        }
    t->Apply(false, !readable);
    return t;
}
} // namespace

class DevicePixels : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    // Shows the texture over the whole canvas and draws a frame.
    void Show(const TexturePtr& t) {
        MakeImage(canvas, "Picture", {540, 960}, {1080, 1920})->sprite = Sprite::Create(t);
        Frames(1);
    }
    GameObject* canvas = nullptr;
};

TEST_F(DevicePixels, ANonReadableTextureLeavesItsPixelsOnTheDeviceAndStillDraws) {
    const TexturePtr readable = Gradient(64, 32, TextureFormat::RGB24, true);
    const TexturePtr picture = Gradient(64, 32, TextureFormat::RGB24, false);
    const std::vector<uint8_t> original(picture->GetRawTextureData().begin(),
                                        picture->GetRawTextureData().end());
    const size_t cost = picture->rawDataSize();
    Show(readable);
    Show(picture);
    EXPECT_TRUE(readable->hasPixels()) << "readable textures keep their pixels";
    EXPECT_FALSE(picture->hasPixels());
    EXPECT_TRUE(picture->GetRawTextureData().empty());
    EXPECT_EQ(picture->rawDataSize(), cost) << "the memory cost stays counted";

    Frames(2);
    const auto p = Shot();
    EXPECT_TRUE(Near(p.AtCanvas({10, 1910}), {0, 0, 128, 255}, 12)) << "top left of the gradient";
    EXPECT_TRUE(Near(p.AtCanvas({1070, 10}), {255, 255, 128, 255}, 12)) << "bottom right";

    // Read back: a part of the rows, exactly as given.
    std::vector<uint8_t> part;
    ASSERT_TRUE(Render::ReadPixelsOf(*picture, {5, 3, 7, 4}, part));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 7 * 3; ++x)
            ASSERT_EQ(part[y * 7 * 3 + x], original[(static_cast<size_t>(3 + y) * 64 + 5) * 3 + x]);
    EXPECT_FALSE(Render::ReadPixelsOf(*picture, {60, 0, 8, 1}, part)) << "outside the texture";

    // A new back end: the old device gives the pixels back and the new one draws them.
    Loop::SetBackend(Platform::CreateHeadless(540, 960));
    ASSERT_TRUE(picture->hasPixels());
    EXPECT_TRUE(std::equal(original.begin(), original.end(), picture->GetRawTextureData().begin()));
    Frames(1);
    EXPECT_FALSE(picture->hasPixels()) << "handed to the new device";
    EXPECT_TRUE(Near(Shot().AtCanvas({10, 1910}), {0, 0, 128, 255}, 12));
}

TEST_F(DevicePixels, ComposingFromTheDeviceMatchesComposingFromAReadableCopy) {
    // Regions inside, at the edges (sampling clamped) and mirrored-size outputs, RGB and RGBA.
    struct Region {
        Rect rect;
        int w, h;
    };
    const Region regions[] = {{{10, 5, 20, 12}, 17, 9}, {{0, 0, 64, 32}, 40, 40}, {{50, 20, 14, 12}, 23, 31}};
    for (const TextureFormat format : {TextureFormat::RGB24, TextureFormat::RGBA32}) {
        const TexturePtr readable = Gradient(64, 32, format, true);
        const TexturePtr picture = Gradient(64, 32, format, false);
        Show(picture);
        ASSERT_FALSE(picture->hasPixels());
        for (const Region& r : regions) {
            const size_t n = static_cast<size_t>(r.w) * r.h;
            std::vector<uint8_t> coverage(n), outline(n);
            std::vector<int16_t> light(n);
            for (size_t i = 0; i < n; ++i) {
                coverage[i] = static_cast<uint8_t>(i % 5 ? 255 : i % 3 * 60);
                light[i] = static_cast<int16_t>(static_cast<int>(i % 9) * 12 - 48);
                outline[i] = static_cast<uint8_t>(i % 7 == 0 ? 200 : 0);
            }
            const Render::ShadeMaps maps{r.w, r.h, coverage, light, outline, {250, 246, 236, 255}};
            Texture2D fromDevice(r.w, r.h), fromCopy(r.w, r.h);
            ASSERT_TRUE(Render::ComposeShaded(*picture, r.rect, maps, fromDevice));
            ASSERT_TRUE(Render::ComposeShaded(*readable, r.rect, maps, fromCopy));
            EXPECT_TRUE(std::ranges::equal(fromDevice.GetRawTextureData(), fromCopy.GetRawTextureData()))
                << "region " << r.rect.x << ", " << r.rect.y;
        }
        EXPECT_FALSE(picture->hasPixels()) << "the copy read for composing is not kept";
    }
}
