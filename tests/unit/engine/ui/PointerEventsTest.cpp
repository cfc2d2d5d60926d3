// Pointer event sequences: the drag threshold, drags taking over from presses, touches, sliders.
#include "engine/ui/Selectable.h"
#include "support/UiFixture.h"

#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::UI;

namespace {
// Writes down every pointer event it receives.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    std::vector<std::string> events;
    // Runs parallel to events: Add appends to both, so pointers[i] is the id behind events[i]. A
    // test that compares the ids has to clear both lists first.
    std::vector<int> pointers;
    void OnPointerDown(PointerEventData& e) override { Add("down", e); }
    void OnPointerUp(PointerEventData& e) override { Add("up", e); }
    void OnPointerClick(PointerEventData& e) override { Add("click", e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { Add("potential", e); }
    void OnBeginDrag(PointerEventData& e) override { Add("begin", e); }
    void OnDrag(PointerEventData& e) override {
        // How many drag events arrive depends on the moves and frames of the gesture, so a run of
        // them is written down once and the expected lists can hold a single "drag".
        if (events.empty() || events.back() != "drag") Add("drag", e);
    }
    void OnEndDrag(PointerEventData& e) override { Add("end", e); }

private:
    void Add(const char* what, const PointerEventData& e) {
        events.emplace_back(what);
        pointers.push_back(e.pointerId);
    }
};
using Events = std::vector<std::string>;
} // namespace

class PointerEvents : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        // The target covers 240 to 840 in x and 660 to 1260 in y; the tests pick their points
        // inside or outside these bounds.
        target = MakeImage(canvas, "Target", {540, 960}, {600, 600})->gameObject()->AddComponent<Recorder>();
        Frames(1);
    }
    GameObject* canvas = nullptr;
    Recorder* target = nullptr;
};

TEST_F(PointerEvents, DragThresholdSeparatesTapsFromDrags) {
    // Screen pixels moved (the screen is half the reference size) -> the events seen.
    struct Case {
        float pixels;
        Events expected;
    };
    // 9 pixels are still a tap and 10 already a drag, so the threshold value itself belongs to the
    // drags. Once a drag has begun no click follows, and "up" comes before "end".
    const Case cases[] = {
        {0, {"down", "potential", "up", "click"}},
        {9, {"down", "potential", "up", "click"}},
        {10, {"down", "potential", "begin", "drag", "up", "end"}},
        {80, {"down", "potential", "begin", "drag", "up", "end"}},
    };
    for (const Case& c : cases) {
        target->events.clear();
        // Drag takes canvas units, two to a screen pixel, so 10 pixels end at x = 560. Even 80
        // pixels end at 700, inside the target: the click is missing because of the drag, not
        // because the pointer left the object.
        Drag({540, 960}, {540 + c.pixels * 2, 960}, 4);
        EXPECT_EQ(target->events, c.expected) << c.pixels << " pixels";
    }
}

TEST_F(PointerEvents, DragBeginsOnTheParentDragHandlerAndTakesThePressFromTheChild) {
    // The child takes down/click; the parent handles drags (like cells inside a list).
    GameObject* child = GameObject::Create("Child", target->gameObject());
    child->transform().sizeDelta = {200, 200};
    child->AddComponent<Image>();
    auto* button = child->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Frames(1);

    Drag({540, 960}, {540, 1160});
    EXPECT_EQ(clicks, 0);
    // The parent sees no down, up or click, because the button on the child answers those; only
    // the drag events climb to it.
    EXPECT_EQ(target->events, (Events{"potential", "begin", "drag", "end"}));
    EXPECT_FALSE(button->pressed());

    // A plain tap afterwards still clicks, so the cancelled press leaves nothing behind on the
    // button.
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEvents, ReleaseOutsideTheObjectIsNoClickAndTouchesAreSeparatePointers) {
    Drag({540, 960}, {1000, 1800}, 1); // a fast move off the object: a drag, never a click
    EXPECT_EQ(std::count(target->events.begin(), target->events.end(), "click"), 0);

    target->events.clear();
    target->pointers.clear();
    // Both touches go down within one frame and are told apart only by their ids, 1 and 2.
    Push({540, 960}, PointerPhase::Down, 1);
    Push({600, 960}, PointerPhase::Down, 2);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 2);
    Push({540, 960}, PointerPhase::Up, 1);
    Push({600, 960}, PointerPhase::Up, 2);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(target->events,
              (Events{"down", "potential", "down", "potential", "up", "click", "up", "click"}));
    // Each id appears twice in a row: a touch gets its down and potential, or its up and click,
    // before the next touch is handled.
    EXPECT_EQ(target->pointers, (std::vector<int>{1, 1, 2, 2, 1, 1, 2, 2}));
}

TEST_F(PointerEvents, DestroyingTheTargetDuringADragStopsItsEvents) {
    Push({540, 960}, PointerPhase::Down);
    Frames(1);
    // 140 canvas units are 70 pixels, well past the threshold, so the drag is under way when the
    // target is destroyed.
    Push({540, 1100}, PointerPhase::Move);
    Frames(1);
    Object::Destroy(target->gameObject());
    Frames(1);
    Push({540, 1200}, PointerPhase::Move);
    Push({540, 1200}, PointerPhase::Up);
    Frames(1); // nothing to deliver to; must not crash or reach freed memory
    EXPECT_EQ(EventSystem::current().pointer(0)->pointerDrag.get(), nullptr);
}

TEST_F(PointerEvents, DraggingASliderFollowsThePointerAndTapsJumpToThePoint) {
    Image* track = MakeImage(canvas, "Track", {540, 400}, {800, 60});
    auto* slider = track->gameObject()->AddComponent<Slider>();
    GameObject* fill = GameObject::Create("Fill", track->gameObject());
    fill->AddComponent<Image>();
    slider->fillRect = fill;
    slider->minValue = 0;
    slider->maxValue = 10;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    Frames(1);

    // The track runs from x = 140 to 940. The press at 340 gives 200 / 800 of the range 0 to 10,
    // which is 2.5 and the first value reported; the release at 740 gives 7.5.
    Drag({140 + 200, 400}, {140 + 600, 400}); // from a quarter to three quarters of the track
    EXPECT_NEAR(slider->value(), 7.5f, 0.01f);
    EXPECT_NEAR(seen.front(), 2.5f, 0.01f);
    EXPECT_NEAR(fill->transform().anchorMax.x, 0.75f, 0.01f);

    slider->wholeNumbers = true;
    // 80 / 800 of the track is a tenth of the range, hence 1.
    Tap({140 + 80, 400});
    EXPECT_EQ(slider->value(), 1);
    Drag({540, 400}, {2000, 400}); // past the end: clamped
    EXPECT_EQ(slider->value(), 10);

    // The last value the listener saw stays 10, which shows that the silent setter changed the
    // value without raising the event.
    slider->SetValueWithoutNotify(3);
    EXPECT_EQ(slider->value(), 3);
    EXPECT_EQ(seen.back(), 10);
}

TEST_F(PointerEvents, ToggleFlipsOnTapAndCanBeSetSilently) {
    auto* toggle = MakeImage(canvas, "Toggle", {540, 1500}, {100, 100})->gameObject()->AddComponent<Toggle>();
    auto* check = MakeImage(toggle->gameObject(), "Check", {50, 50}, {50, 50});
    toggle->graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    Frames(1);
    Tap({540, 1500});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->enabled());
    Tap({540, 1500});
    // Two entries, both true: the silent switch to off is not reported, and the second tap turns
    // the toggle on again. Had the setter notified, a false would stand between them.
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
}
