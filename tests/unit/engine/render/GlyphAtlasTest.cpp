// Text's glyph memory: every size and font shares a few bounded atlas pages; a label whose scale
// changes every frame (a popup opening) renders its glyphs at a few steps, not at every size it
// passes, and keeps its layout; a full atlas starts again and the labels lay themselves out anew.
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Text.h"
#include "support/RenderTestSupport.h"
#include "support/UiFixture.h"

using namespace Engine;
using namespace Engine::UI;

namespace {
// Pixels in a canvas rectangle brighter than the black background.
int Inked(const RenderTest::Pixels& p, Rect canvas) {
    int n = 0;
    for (float y = canvas.yMin(); y < canvas.yMax(); y += 2)
        for (float x = canvas.xMin(); x < canvas.xMax(); x += 2)
            n += !RenderTest::Near(p.AtCanvas({x, y}), {0, 0, 0, 255}, 40);
    return n;
}

// Fills the atlas to its bound with large glyphs of one cache after another.
void FillAtlas() {
    const uint64_t start = Fonts::Atlas::Generation();
    for (int size = 300; size < 512 && Fonts::Atlas::Generation() == start; ++size) {
        Fonts::GlyphCache& cache = Fonts::Font::Default()->AtPixelSize(size);
        for (char32_t c = 'A'; c <= 'Z' && Fonts::Atlas::Generation() == start; ++c)
            cache.Get(c);
    }
}
} // namespace

class GlyphAtlasTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        canvas->AddComponent<Image>()->color = Color::black();
        auto* o = GameObject::Create("Label", canvas);
        o->transform().anchorMin = o->transform().anchorMax = {0, 0};
        o->transform().anchoredPosition = {540, 960};
        o->transform().sizeDelta = {900, 300};
        label = o->AddComponent<Text>();
        label->SetText("Settings");
        label->fontSize = 100;
        label->alignment = TextAnchor::MiddleCenter;
    }
    int LabelInk() const { return Inked(RenderTest::Shot(), {90, 810, 900, 300}); }

    GameObject* canvas = nullptr;
    Text* label = nullptr;
};

TEST_F(GlyphAtlasTest, ALabelScaledEveryFrameRendersItsRestSizeAndKeepsItsLayout) {
    // 0.85 to 1 over fifteen frames, as popups open: every frame a different size on screen.
    Fonts::Font& font = *Fonts::Font::Default();
    const uint64_t atRest = font.AtPixelSize(50).renders(); // 100 units at half a pixel each
    for (int i = 0; i <= 15; ++i) {
        const float s = 0.85f + 0.01f * static_cast<float>(i);
        label->transform().localScale = {s, s, 1};
        Frames(1);
        if (i == 5) {
            EXPECT_GT(LabelInk(), 100) << "drawn while it opens";
        }
    }
    EXPECT_EQ(font.AtPixelSize(50).renders() - atRest, 7u) << "the seven letters of 'Settings', once";
    for (int pixels = 42; pixels < 50; ++pixels)
        EXPECT_EQ(font.AtPixelSize(pixels).glyphCount(), 0u) << "nothing rendered at " << pixels << " px";
    EXPECT_LE(label->layoutsComputed(), 2u);
    EXPECT_EQ(Fonts::Atlas::PageCount(), 1);

    // At rest at a scale of its own, the glyphs are those of the size it shows.
    Frames(2);
    label->transform().localScale = {0.7f, 0.7f, 1};
    Frames(3);
    EXPECT_GT(font.AtPixelSize(35).glyphCount(), 0u);
    EXPECT_GT(LabelInk(), 100);
}

TEST_F(GlyphAtlasTest, AFullAtlasStartsAgainAndLabelsLayThemselvesOutOnTheNewPages) {
    Frames(1);
    const int before = LabelInk();
    ASSERT_GT(before, 100);
    const uint64_t layouts = label->layoutsComputed();
    const uint64_t generation = Fonts::Atlas::Generation();
    FillAtlas();
    Frames(5);
    FillAtlas();
    EXPECT_GT(Fonts::Atlas::Generation(), generation);
    EXPECT_LE(Fonts::Atlas::PageCount(), Fonts::Atlas::kMaxPages);
    Frames(1);
    EXPECT_GT(label->layoutsComputed(), layouts) << "its glyphs were dropped";
    EXPECT_NEAR(LabelInk(), before, before / 20) << "and it looks as before";
}

TEST_F(GlyphAtlasTest, AtlasFilledAgainWithinAFrameGrowsInsteadOfDroppingWhatIsShown) {
    FillAtlas(); // the first fill starts a new generation
    const uint64_t generation = Fonts::Atlas::Generation();
    const auto filling = [&] {
        return Fonts::Atlas::PageCount() <= Fonts::Atlas::kMaxPages &&
               Fonts::Atlas::Generation() == generation;
    };
    for (int size = 300; size < 512 && filling(); ++size)
        for (char32_t c = 'A'; c <= 'Z' && filling(); ++c)
            Fonts::Font::Default()->AtPixelSize(size).Get(c);
    EXPECT_EQ(Fonts::Atlas::Generation(), generation);
    EXPECT_GT(Fonts::Atlas::PageCount(), Fonts::Atlas::kMaxPages);
}

// Glyphs added to a page change no texel an earlier glyph reads: a still screen stays in the static
// layer while new text appears over it, and still looks as a full drawing does.
TEST_F(GlyphAtlasTest, NewGlyphsKeepTheTextAlreadyDrawnInTheStaticLayer) {
    Frames(3);
    auto* o = GameObject::Create("Later", canvas);
    o->transform().anchorMin = o->transform().anchorMax = {0, 0};
    o->transform().anchoredPosition = {540, 400};
    o->transform().sizeDelta = {900, 300};
    auto* later = o->AddComponent<Text>();
    later->SetText("Quiz jumbo");
    later->fontSize = 100;
    const uint64_t page = Fonts::Atlas::Page(0)->revision();
    Frames(1);
    ASSERT_NE(Fonts::Atlas::Page(0)->revision(), page) << "the new letters went onto the page";
    const auto& stats = Render::Renderer::lastFrame();
    EXPECT_TRUE(stats.fromStatic >= 2 || stats.fromStaticIndices > 0)
        << "the label's glyphs still come from the static layer (" << stats.fromStatic << " commands, "
        << stats.fromStaticIndices << " indices)";
    RenderTest::StaticLayerMatchesFullDrawing("new glyphs on the page");
    Frames(2);
    EXPECT_TRUE(RenderTest::StaticLayerMatchesFullDrawing("settled"));
}
