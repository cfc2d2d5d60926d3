// The text field's editing, the pager's snapping, particle bursts and widget tweens.
#include "engine/core/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ParticleBurst.h"
#include "engine/ui/RecycledScrollList.h"
#include "support/UiFixture.h"

using namespace Engine;
using namespace Engine::UI;

// The tests share only an empty canvas; each builds its own widget on it and then advances frames
// to let input, scrolling or tweens take effect.
class Widgets : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    GameObject* canvas = nullptr;
};

TEST_F(Widgets, InputFieldTakesTypedTextWhileFocusedAndEndsOnReturn) {
    auto* field =
        MakeImage(canvas, "Field", {540, 960}, {600, 100})->gameObject()->AddComponent<InputField>();
    auto* label = GameObject::Create("Text", field->gameObject())->AddComponent<UI::Text>();
    field->textComponent = label;
    field->characterLimit = 8;
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](std::string t) { ended.push_back(t); });
    Frames(1);

    // Text typed without focus is dropped rather than kept: it does not turn up after the tap
    // gives the field focus.
    Input::PushText("ignored");
    Frames(1);
    EXPECT_EQ(field->text(), "") << "not focused yet";
    Tap({540, 960});
    EXPECT_TRUE(field->isFocused());
    // The space after \x01 ends the hex escape; a letter from a to f placed there would become
    // part of it. Without the control character, four Cyrillic letters, a space and "and" make
    // exactly 8 characters, though they take 12 bytes in UTF-8.
    Input::PushText("Пазл\x01 and more");
    Frames(1);
    EXPECT_EQ(field->text(), "Пазл and") << "control characters dropped, cut at 8 characters";
    Input::PushKey(Key::Backspace);
    Frames(1);
    EXPECT_EQ(field->text(), "Пазл an") << "backspace removes one character, not one byte";
    // rfind with position 0 can only match at the start, so this tests for a prefix and leaves
    // room for a caret behind the text.
    EXPECT_EQ(label->text().rfind("Пазл an", 0), 0u) << "the label shows the text (and the caret)";
    Input::PushKey(Key::Return);
    Frames(1);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Пазл an"}));
    // With the focus gone the caret is gone too, so the label must now equal the text exactly.
    EXPECT_EQ(label->text(), "Пазл an");

    field->contentType = InputField::ContentType::IntegerNumber;
    // Text set from code passes the content filter as well: the letter is removed, the leading
    // minus and the digits stay.
    field->SetText("-12a3");
    EXPECT_EQ(field->text(), "-123");
}

TEST_F(Widgets, TapElsewhereEndsTheEdit) {
    auto* field =
        MakeImage(canvas, "Field", {540, 960}, {600, 100})->gameObject()->AddComponent<InputField>();
    MakeImage(canvas, "Other", {540, 300}, {200, 200});
    int ended = 0;
    field->onEndEdit.AddListener([&](std::string) { ++ended; });
    Frames(1);
    Tap({540, 960});
    Tap({540, 300});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, 1);
}

TEST_F(Widgets, SnapScrollerSettlesOnAPage) {
    GameObject* view = MakeImage(canvas, "Pager", {540, 960}, {1000, 300})->gameObject();
    GameObject* pages = GameObject::Create("Pages", view);
    auto& t = pages->transform();
    t.anchorMin = {0, 0}, t.anchorMax = {0, 1}, t.pivot = {0, 0.5f};
    // Three pages of 1000 units side by side in a view 1000 wide, which leaves 2000 units to
    // scroll.
    t.sizeDelta = {3000, 0};
    for (int i = 0; i < 3; ++i) {
        Image* page = MakeImage(pages, "P" + std::to_string(i), {500.f + 1000 * i, 150}, {1000, 300});
        // The page is anchored to the left edge of the content, and its position is then set again
        // relative to that anchor: centres at 500, 1500 and 2500.
        page->transform().anchorMin = page->transform().anchorMax = {0, 0.5f};
        page->transform().anchoredPosition = {500.f + 1000 * i, 0};
    }
    auto* snap = view->AddComponent<SnapScroller>();
    snap->content = pages;
    std::vector<int> changes;
    snap->onPageChanged.AddListener([&](int p) { changes.push_back(p); });
    Frames(1);
    // 300 units are less than half a page, so snapping to the nearest page alone would go back to
    // page 0.
    Drag({800, 960}, {500, 960}, 6); // a short swipe to the left still turns the page
    Frames(90);
    EXPECT_EQ(snap->currentPage(), 1);
    // Page 1 starts 1000 units into the 2000 that can be scrolled, hence 0.5.
    EXPECT_NEAR(snap->horizontalNormalizedPosition(), 0.5f, 0.01f);
    snap->GoToScreen(5); // past the end: the last page
    Frames(90);
    EXPECT_EQ(snap->currentPage(), 2);
    EXPECT_NEAR(snap->horizontalNormalizedPosition(), 1, 0.01f);
    EXPECT_EQ(changes, (std::vector<int>{1, 2}));
}

TEST_F(Widgets, ParticleBurstPlaysOnActivationAndDiesOut) {
    GameObject* o = GameObject::Create("Burst", canvas);
    // The object is inactive while the component is added and set up, so the burst that starts on
    // activation already uses this count and lifetime.
    o->SetActive(false);
    auto* burst = o->AddComponent<ParticleBurst>();
    burst->count = 12;
    burst->lifetime = 0.5f;
    o->SetActive(true);
    Frames(1);
    EXPECT_EQ(burst->aliveCount(), 12);
    Render::DrawList list;
    burst->Populate(list, Color::white());
    EXPECT_EQ(list.quadCount(), 12u);
    // At 60 frames a second this is about 0.67 s, longer than the lifetime of 0.5 s.
    Frames(40);
    EXPECT_FALSE(burst->isPlaying());
}

TEST_F(Widgets, FadeAndFillTweensTargetTheWidget) {
    Image* image = MakeImage(canvas, "Bar", {540, 960}, {100, 100});
    image->type = Image::Type::Filled;
    image->fillAmount = 0;
    auto* group = image->gameObject()->AddComponent<CanvasGroup>();
    // Linear easing makes the halfway value predictable: 15 frames are 0.25 s of 0.5 s, so the
    // fill stands near 0.5.
    DOFillAmount(image, 1, 0.5f).SetEase(Ease::Linear);
    DOFade(group, 0, 0.5f);
    DOFade(image, 0.25f, 0.5f);
    Frames(15);
    EXPECT_NEAR(image->fillAmount, 0.5f, 0.05f);
    Frames(30);
    EXPECT_FLOAT_EQ(image->fillAmount, 1);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FLOAT_EQ(image->color.a, 0.25f);
    // A tween of a full second, so it is still running when its target is destroyed on the next
    // line.
    DOFade(image, 1, 1);
    Object::DestroyImmediate(image->gameObject());
    Frames(2); // the tween's target is gone: it stops quietly
}
