// Content hidden under opaque content drawn after it is skipped, and only that: translucent
// panels, sprites with transparent corners, panels that cover only a part or are cut by a clip
// hide nothing. What is drawn is byte for byte what a drawing without the skipping shows, and
// hit testing still reaches what is hidden.
#include "engine/render/Renderer.h"
#include "engine/ui/Selectable.h"
#include "support/RenderTestSupport.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::UI;
using Render::Renderer;
using RenderTest::Shot;

namespace {
enum class Panel { OpaqueFill, OpaquePicture, Translucent, RoundedCorners, PartlyCovering, ClippedSmaller };
struct Case {
    const char* name;
    Panel panel;
    bool hides;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

TexturePtr Picture(TextureFormat format, bool cornersTransparent) {
    auto t = std::make_shared<Texture2D>(16, 16, format);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool corner = cornersTransparent && (x < 2 || x > 13) && (y < 2 || y > 13);
            t->SetPixel(x, y,
                        {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16), 90,
                         static_cast<uint8_t>(corner ? 0 : 255)});
        }
    t->Apply();
    return t;
}
} // namespace

class Occlusion : public UiTest, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Loop::SetBackend(Platform::CreateHeadless(270, 480));
    }
};

TEST_P(Occlusion, SkipsOnlyWhatIsTrulyCovered) {
    const Case& c = GetParam();
    GameObject* canvas = MakeCanvas();
    canvas->AddComponent<Image>()->color = {0.1f, 0.2f, 0.3f, 1};
    // The screen underneath: a picture, a fill and a button.
    MakeImage(canvas, "Photo", {400, 600}, {300, 300})->sprite =
        Sprite::Create(Picture(TextureFormat::RGB24, false));
    MakeImage(canvas, "Red", {700, 900}, {200, 500})->color = {1, 0, 0, 1};
    Image* buttonImage = MakeImage(canvas, "Button", {540, 1300}, {400, 120});
    int clicks = 0;
    buttonImage->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });

    // The panel over it, never a raycast target.
    GameObject* parent = canvas;
    if (c.panel == Panel::ClippedSmaller) {
        Image* clip = MakeImage(canvas, "Clip", {540, 960}, {600, 600});
        clip->color = {1, 1, 1, 0};
        clip->gameObject()->AddComponent<RectMask2D>();
        parent = clip->gameObject();
    }
    const bool partly = c.panel == Panel::PartlyCovering;
    // Partly: the left half, which each thing underneath reaches beyond.
    Image* panel = MakeImage(parent, "Panel", partly ? Vector2{270, 960} : Vector2{540, 960},
                             partly ? Vector2{540, 1920} : Vector2{1080, 1920});
    if (c.panel == Panel::ClippedSmaller) panel->transform().anchoredPosition = {300, 300};
    panel->raycastTarget = false;
    panel->color = {0.9f, 0.8f, 0.7f, c.panel == Panel::Translucent ? 0.6f : 1.f};
    if (c.panel == Panel::OpaquePicture)
        panel->sprite = Sprite::Create(Picture(TextureFormat::RGBA32, false));
    if (c.panel == Panel::RoundedCorners)
        panel->sprite = Sprite::Create(Picture(TextureFormat::RGBA32, true));

    Frames(2);                  // textures are on the device, so whether they are opaque is known
    const auto cached = Shot(); // through the static layer, which skips hidden content as well
    Renderer::SetStaticLayerEnabled(false);
    const auto culled = Shot();
    const int hidden = Renderer::lastFrame().occluded;
    Renderer::SetOcclusionCullingEnabled(false);
    const auto full = Shot();
    EXPECT_EQ(Renderer::lastFrame().occluded, 0);
    Renderer::SetOcclusionCullingEnabled(true);
    Renderer::SetStaticLayerEnabled(true);

    if (c.hides)
        EXPECT_GE(hidden, 1) << "the background and the photo are hidden";
    else
        EXPECT_EQ(hidden, 0);
    ASSERT_EQ(culled.image.pixels.size(), full.image.pixels.size());
    EXPECT_TRUE(culled.image.pixels == full.image.pixels) << "the same pixels as a full drawing";
    EXPECT_TRUE(cached.image.pixels == full.image.pixels) << "and through the static layer";

    Tap({540, 1300});
    EXPECT_EQ(clicks, 1) << "the button is hit whether or not it was drawn";
}

INSTANTIATE_TEST_SUITE_P(Panels, Occlusion,
                         testing::Values(Case{"opaque_fill", Panel::OpaqueFill, true},
                                         Case{"opaque_picture", Panel::OpaquePicture, true},
                                         Case{"translucent", Panel::Translucent, false},
                                         Case{"rounded_corners", Panel::RoundedCorners, false},
                                         Case{"partly_covering", Panel::PartlyCovering, false},
                                         Case{"clipped_smaller", Panel::ClippedSmaller, false}),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });
