// Which object a tap reaches: alpha hit tests, raycasters, canvas groups, drawing order.
#include "engine/ui/Selectable.h"
#include "support/UiFixture.h"

using namespace Engine;
using namespace Engine::UI;

namespace {
// A 64 x 64 disc: opaque inside the circle, fully transparent in the corners.
SpritePtr DiscSprite() {
    auto t = std::make_shared<Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Measured from pixel centres to the middle of the texture. The radius 30 leaves a rim
            // of 2 pixels, and pixel (0, 0) lies 31.5 off on both axes, well outside.
            const float dx = x + 0.5f - 32, dy = y + 0.5f - 32;
            t->SetPixel(x, y, {255, 255, 255, static_cast<uint8_t>(dx * dx + dy * dy < 30 * 30 ? 255 : 0)});
        }
    t->Apply();
    return Sprite::Create(t);
}

// The listener keeps a pointer to this counter, so the counter must not move and must outlive the
// taps on its button.
struct Clicks {
    int count = 0;
    void Watch(Button* b) {
        b->onClick.AddListener([this] { ++count; });
    }
};
} // namespace

class HitTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        // Positions are centres, so this button covers x 350 to 650 and y 750 to 1050. Whatever a
        // test adds to the canvas afterwards lies above it.
        below = MakeImage(canvas, "Below", {500, 900}, {300, 300})->gameObject()->AddComponent<Button>();
        belowClicks.Watch(below);
    }
    GameObject* canvas = nullptr;
    Button* below = nullptr;
    Clicks belowClicks;
};

TEST_F(HitTest, TransparentPartOfAnAlphaTestedImageLetsTheTapThrough) {
    Image* disc = MakeImage(canvas, "Disc", {500, 900}, {300, 300});
    disc->sprite = DiscSprite();
    disc->alphaHitTestMinimumThreshold = 0.5f;
    Clicks discClicks;
    discClicks.Watch(disc->gameObject()->AddComponent<Button>());
    Frames(1);

    // 10 of 300 units into the square is about 2 of 64 pixels. Pixel (2, 2) is 29.5 off the middle
    // on both axes, and 2 x 29.5² = 1740 exceeds 900, so its alpha is 0, under the threshold of
    // 0.5.
    Tap({360, 760}); // a corner of the disc's square: transparent
    EXPECT_EQ(belowClicks.count, 1);
    EXPECT_EQ(discClicks.count, 0);
    Tap({500, 900}); // the middle: opaque
    EXPECT_EQ(discClicks.count, 1);
    EXPECT_EQ(belowClicks.count, 1);

    disc->alphaHitTestMinimumThreshold = 0; // without the test the whole rectangle takes taps
    Tap({360, 760});
    EXPECT_EQ(discClicks.count, 2);
}

TEST_F(HitTest, DisabledRaycasterTakesNoTapsAndEnabledOneBlocks) {
    GameObject* overlay = MakeCanvas("Overlay");
    // Centred at (540, 960), the cover spans 0 to 1080 and 0 to 1920. It has no button: a plain
    // image is enough to stop a tap.
    MakeImage(overlay, "Cover", {540, 960}, {1080, 1920});
    Frames(1);
    Tap({500, 900});
    EXPECT_EQ(belowClicks.count, 0) << "the overlay is on top and takes the tap";

    // Only the raycaster is switched off; the cover itself stays active.
    overlay->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    Tap({500, 900});
    EXPECT_EQ(belowClicks.count, 1);
}

TEST_F(HitTest, CanvasGroupThatDoesNotBlockLetsTapsThroughAndOneNotInteractableStopsClicks) {
    GameObject* panel = GameObject::Create("Panel", canvas);
    panel->transform().Stretch();
    auto* group = panel->AddComponent<CanvasGroup>();
    MakeImage(panel, "Cover", {540, 960}, {1080, 1920});
    Frames(1);
    Tap({500, 900});
    EXPECT_EQ(belowClicks.count, 0);

    // Set on the group, this applies to the Cover inside it without touching the image's own
    // raycastTarget.
    group->blocksRaycasts = false;
    Tap({500, 900});
    EXPECT_EQ(belowClicks.count, 1);

    // A button inside a group that is not interactable is hit but does not click.
    group->blocksRaycasts = true;
    group->interactable = false;
    Clicks inner;
    inner.Watch(MakeImage(panel, "Inner", {500, 900}, {100, 100})->gameObject()->AddComponent<Button>());
    // Inner is a later child than Cover and so is the one hit. belowClicks staying at 1 shows that
    // the tap is swallowed, not passed on.
    Tap({500, 900});
    EXPECT_EQ(inner.count, 0);
    EXPECT_EQ(belowClicks.count, 1);
}

TEST_F(HitTest, NonTargetsInactiveObjectsAndDisabledButtonsDoNotClick) {
    Image* top = MakeImage(canvas, "Top", {500, 900}, {300, 300});
    top->raycastTarget = false;
    Frames(1);
    Tap({500, 900});
    EXPECT_EQ(belowClicks.count, 1) << "an image that is no raycast target is transparent to taps";

    top->raycastTarget = true;
    // raycastTarget is switched back on first, so only the inactive state can be what lets this
    // tap through.
    top->gameObject()->SetActive(false);
    Tap({500, 900});
    EXPECT_EQ(belowClicks.count, 2);

    // Nothing covers the button now, so the unchanged count comes from the button itself.
    below->SetInteractable(false);
    Tap({500, 900});
    EXPECT_EQ(belowClicks.count, 2);
}

TEST_F(HitTest, OverridingCanvasWithHigherOrderIsHitBeforeLaterSiblings) {
    GameObject* raised = GameObject::Create("Raised", canvas);
    raised->transform().Stretch();
    auto* c = raised->AddComponent<UI::Canvas>();
    // An order of 10 lifts this subtree out of the sibling order and above the rest of the root
    // canvas.
    c->overrideSorting = true;
    c->sortingOrder = 10;
    raised->AddComponent<GraphicRaycaster>();
    Clicks raisedClicks;
    raisedClicks.Watch(MakeImage(raised, "R", {500, 900}, {200, 200})->gameObject()->AddComponent<Button>());
    Clicks laterClicks;
    // Added after Raised in the same place, so sibling order alone would put it on top.
    laterClicks.Watch(
        MakeImage(canvas, "Later", {500, 900}, {200, 200})->gameObject()->AddComponent<Button>());
    Frames(1);
    Tap({500, 900});
    EXPECT_EQ(raisedClicks.count, 1);
    EXPECT_EQ(laterClicks.count, 0);

    c->sortingOrder = -10; // now below the root canvas: the later sibling is on top
    Tap({500, 900});
    EXPECT_EQ(laterClicks.count, 1);
}

TEST_F(HitTest, RotatedAndClippedGraphicsAreHitWhereTheyAreDrawn) {
    GameObject* clip = GameObject::Create("Clip", canvas);
    auto& t = clip->transform();
    // Both anchors sit in the canvas corner, so anchoredPosition is measured from there and the
    // mask covers x 450 to 550 and y 850 to 950.
    t.anchorMin = t.anchorMax = {0, 0};
    t.anchoredPosition = {500, 900};
    t.sizeDelta = {100, 100};
    clip->AddComponent<RectMask2D>();
    Clicks big;
    // (50, 50) is the middle of the clip, so the image reaches from x 300 to 700, far past the
    // mask on both sides.
    big.Watch(MakeImage(clip, "Big", {50, 50}, {400, 400})->gameObject()->AddComponent<Button>());
    Frames(1);
    Tap({500, 900});
    EXPECT_EQ(big.count, 1);
    Tap({620, 900}); // inside the big image but outside its clip: reaches the button below
    EXPECT_EQ(big.count, 1);
    EXPECT_EQ(belowClicks.count, 1);

    Image* bar = MakeImage(canvas, "Bar", {500, 900}, {400, 20});
    // Turned by 90 degrees the bar covers y 700 to 1100; unturned it would end at 910 and the tap
    // at 1080 would miss. That point is also above the button below, which ends at 1050.
    bar->transform().localRotation = 90;
    Clicks barClicks;
    barClicks.Watch(bar->gameObject()->AddComponent<Button>());
    Tap({500, 1080}); // along the rotated bar
    EXPECT_EQ(barClicks.count, 1);
}

TEST_F(HitTest, ASwitchedOffCanvasShowsNothingBelowItAndTakesNoTaps) {
    GameObject* nested = GameObject::Create("Nested", canvas);
    nested->transform().Stretch();
    auto* nestedCanvas = nested->AddComponent<UI::Canvas>();
    // The nested canvas sorts on its own, which makes it the likeliest to be missed when its
    // parent is switched off.
    nestedCanvas->overrideSorting = true;
    Clicks above;
    above.Watch(MakeImage(nested, "Above", {500, 900}, {300, 300})->gameObject()->AddComponent<Button>());
    Frames(1);
    Tap({500, 900});
    EXPECT_EQ(above.count, 1);

    canvas->GetComponent<UI::Canvas>()->SetEnabled(false); // as a full-screen advert does to the main canvas
    Tap({500, 900});
    EXPECT_EQ(above.count, 1) << "not even a nested canvas below it";
    EXPECT_EQ(belowClicks.count, 0);
    // The tap before left the pointer over nothing, so code that asks whether the UI has the
    // pointer gets no.
    EXPECT_FALSE(EventSystem::current().IsPointerOverGameObject());
}
