// The static layer shows exactly what a full drawing shows while content scrolls and full-screen
// panels open and close over it.
#include "engine/core/Engine.h"
#include "engine/ui/ScrollRect.h"
#include "platform/Backends.h"
#include "support/RenderTestSupport.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::UI;
using RenderTest::StaticLayerMatchesFullDrawing;

class StaticLayer : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Loop::SetBackend(Platform::CreateHeadless(270, 480)); // small: each check draws twice
        canvas = MakeCanvas();
        auto* bg = canvas->AddComponent<Image>();
        bg->color = {0.2f, 0.3f, 0.4f, 1};
    }
    GameObject* canvas = nullptr;
};

TEST_F(StaticLayer, ScrollingAListMatchesAFullDrawing) {
    Image* view = MakeImage(canvas, "View", {540, 960}, {800, 1200});
    view->gameObject()->AddComponent<RectMask2D>();
    GameObject* content = GameObject::Create("Content", view->gameObject());
    auto& t = content->transform();
    t.anchorMin = {0, 1}, t.anchorMax = {1, 1}, t.pivot = {0.5f, 1};
    t.sizeDelta = {0, 4000};
    for (int i = 0; i < 30; ++i) {
        Image* cell = MakeImage(content, "Cell" + std::to_string(i), {400, -60.f - 130 * i}, {700, 120});
        cell->transform().anchorMin = cell->transform().anchorMax = {0, 1};
        cell->color = {0.3f + (i % 5) * 0.1f, 0.8f - (i % 3) * 0.2f, 0.5f, i % 4 == 0 ? 0.5f : 1};
    }
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    Frames(3);
    EXPECT_TRUE(StaticLayerMatchesFullDrawing("still"));
    Push({540, 900}, PointerPhase::Down);
    Frames(1);
    for (int i = 1; i <= 8; ++i) {
        Push({540, 900.f + 40 * i}, PointerPhase::Move);
        Frames(1);
        StaticLayerMatchesFullDrawing("dragging, step " + std::to_string(i));
    }
    Push({540, 1220}, PointerPhase::Up);
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        if (i % 8 == 0) StaticLayerMatchesFullDrawing("gliding, frame " + std::to_string(i));
    }
    Frames(120);
    EXPECT_TRUE(StaticLayerMatchesFullDrawing("settled"));
}

TEST_F(StaticLayer, PanelsOpeningAndClosingOverEachOtherMatchAFullDrawing) {
    for (int i = 0; i < 12; ++i)
        MakeImage(canvas, "Tile" + std::to_string(i), {100.f + 80 * i, 200.f + 120 * i}, {150, 150})
            ->color = {1, 0.1f * i, 0, 1};
    // Two full-screen panels: a dimmer with a card, then an opaque one above it.
    Image* dim = MakeImage(canvas, "Dim", {540, 960}, {1080, 1920});
    dim->color = {0, 0, 0, 0.6f};
    MakeImage(dim->gameObject(), "Card", {540, 960}, {700, 900})->color = {0.9f, 0.9f, 0.8f, 1};
    Image* opaque = MakeImage(canvas, "Opaque", {540, 960}, {1080, 1920});
    opaque->color = {0.1f, 0.6f, 0.2f, 1};
    dim->gameObject()->SetActive(false);
    opaque->gameObject()->SetActive(false);
    Frames(3);
    EXPECT_TRUE(StaticLayerMatchesFullDrawing("nothing open"));
    const struct {
        const char* when;
        bool dim, opaque;
    } steps[] = {{"dimmer open", true, false},
                 {"both open", true, true},
                 {"dimmer closed", false, true},
                 {"all closed", false, false},
                 {"dimmer again", true, false}};
    for (const auto& s : steps) {
        dim->gameObject()->SetActive(s.dim);
        opaque->gameObject()->SetActive(s.opaque);
        Frames(1);
        StaticLayerMatchesFullDrawing(std::string(s.when) + ", first frame");
        Frames(2);
        EXPECT_TRUE(StaticLayerMatchesFullDrawing(std::string(s.when) + ", settled"))
            << "a still frame is copied from the static layer";
    }
}

// Quads of one texture form one command; when only its last quads change (a pulsing badge over a
// still dimmer), the quads before them stay in the static layer.
TEST_F(StaticLayer, AChangeLateInACommandKeepsItsEarlierQuads) {
    for (int i = 0; i < 6; ++i)
        MakeImage(canvas, "Tile" + std::to_string(i), {200.f + 120 * i, 400.f + 200 * i}, {300, 300})
            ->color = {0.1f * i, 0.9f, 0.3f, i % 2 ? 0.5f : 1};
    Image* badge = MakeImage(canvas, "Badge", {540, 960}, {400, 400});
    Image* over = MakeImage(canvas, "Over", {600, 1000}, {300, 300});
    over->color = {0.9f, 0.2f, 0.6f, 0.7f};
    Frames(3);
    // Two changed frames in a row: the second reuses the earlier quads the first put in the layer.
    for (int i = 0; i < 12; ++i) {
        badge->color = {1, 0.8f, 0.05f * i, 0.3f + 0.05f * i};
        badge->transform().sizeDelta = {400.f + 10 * i, 400};
        Frames(1);
        if (i % 2 == 0) continue;
        EXPECT_GT(Render::Renderer::lastFrame().fromStaticIndices, 0) << "pulse " << i;
        StaticLayerMatchesFullDrawing("pulse " + std::to_string(i));
    }
}

TEST_F(StaticLayer, FramesAreDrawnInFullWhileItIsOff) {
    MakeImage(canvas, "Tile", {300, 300}, {200, 200});
    Render::Renderer::SetStaticLayerEnabled(false);
    Frames(3);
    EXPECT_EQ(Render::Renderer::lastFrame().fromStatic, 0);
    Render::Renderer::SetStaticLayerEnabled(true);
    Frames(3);
    EXPECT_GT(Render::Renderer::lastFrame().fromStatic, 0);
}

// A texture wider than the device takes is still shown (downscaled), with one warning; and
// without an off-screen target for the static layer every frame is drawn in full, nothing lost.
TEST_F(StaticLayer, OversizedTexturesAndMissingTargetsStillDraw) {
    Loop::SetBackend(Platform::CreateHeadless(270, 480, {.maxTextureSize = 64, .renderTargets = false}));
    canvas = MakeCanvas();
    auto wide = std::make_shared<Texture2D>(300, 20);
    wide->SetPixels32(std::vector<Color32>(300 * 20, Color32{20, 200, 40, 255}));
    wide->Apply();
    MakeImage(canvas, "Wide", {540, 960}, {800, 400})->sprite = Sprite::Create(wide);
    Frames(3);
    const auto shot = RenderTest::Shot();
    EXPECT_TRUE(RenderTest::Near(shot.AtCanvas({540, 960}), {20, 200, 40, 255}));
    EXPECT_EQ(Render::Renderer::lastFrame().fromStatic, 0);
}
