// The two small widgets of the settings popup: the inverted switch event and the sliced-image
// multiplier.
#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "support/UiFixture.h"
#include "ui/widgets/InvertedToggleEvent.h"
#include "ui/widgets/SlicedMultiplicator.h"

#include <cmath>

namespace {
using Kestrim::Pazzim::UI::Widgets::InvertedToggleEvent;
using Kestrim::Pazzim::UI::Widgets::SlicedMultiplicator;

class SettingsWidgets : public GameUiTest {};

TEST_F(SettingsWidgets, TheInvertedEventStartsInStepAndThenFollowsEveryChange) {
    // showWhileOff names the child that is active only while the switch is off. The switch starts
    // on, so "Off" has to be hidden as soon as the template is built.
    const auto t = Engine::Template::Parse(R"({"name": "Switch", "components": [
        {"type": "Image"}, {"type": "Toggle", "isOn": true}, {"type": "InvertedToggleEvent", "showWhileOff": "Off"}],
        "children": [{"name": "Off"}]})",
                                           "test");
    std::vector<bool> direct;
    // Listeners that exist before the widget wakes (the template's) hear the first raise.
    Engine::GameObject* go = t->Instantiate();
    auto* toggle = go->GetComponent<Engine::UI::Toggle>();
    auto* inverse = go->GetComponent<InvertedToggleEvent>();
    EXPECT_FALSE(go->Find("Off")->activeSelf()) << "raised once at creation with the switch on";

    std::vector<bool> inverted;
    // Both listeners join after the first raise and so hear only the two changes below. Each list
    // is the other's inverse.
    inverse->onValueChangedInverse.AddListener([&](bool v) { inverted.push_back(v); });
    toggle->onValueChanged.AddListener([&](bool v) { direct.push_back(v); });
    toggle->SetIsOn(false);
    toggle->SetIsOn(true);
    EXPECT_EQ(inverted, (std::vector<bool>{true, false}));
    EXPECT_EQ(direct, (std::vector<bool>{false, true}));

    // A silent change raises no event, so "Off" stays hidden although the switch is off. Refresh
    // reads the switch again and raises the inverted event, which adds a third entry to the list.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(go->Find("Off")->activeSelf());
    inverse->Refresh();
    EXPECT_TRUE(go->Find("Off")->activeSelf());
    EXPECT_EQ(inverted.back(), true);
}

// With r = 0.4499121 the factor is sqrt(a / r + a - r). For 1080 by 1920, a is 0.5625, which gives
// sqrt(1.2502 + 0.1126), about 1.167. Below r the factor stays 1; at 0.1 the sum would be negative
// and have no root.
TEST_F(SettingsWidgets, TheMultiplierGrowsWithTheAspectFromOneAtTheTallestPhone) {
    struct Case {
        float aspect, factor;
    };
    for (const Case c :
         {Case{0.4499121f, 1},
          Case{1080.f / 1920, std::sqrt(1080.f / 1920 / 0.4499121f + 1080.f / 1920 - 0.4499121f)},
          Case{0.75f, std::sqrt(0.75f / 0.4499121f + 0.75f - 0.4499121f)}, Case{0, 1}, Case{0.1f, 1}})
        EXPECT_NEAR(SlicedMultiplicator::Factor(c.aspect), c.factor, 1e-5) << c.aspect;

    auto* image = Engine::GameObject::Create("Sliced")->AddComponent<Engine::UI::Image>();
    // Set before the widget is added, because the widget multiplies the value it finds. No frame
    // runs before the check, so this happens while it is being added.
    image->pixelsPerUnitMultiplier = 2;
    image->gameObject()->AddComponent<SlicedMultiplicator>();
    const Engine::Vector2 canvas = Engine::Canvas::size();
    EXPECT_NEAR(image->pixelsPerUnitMultiplier, 2 * SlicedMultiplicator::Factor(canvas.x / canvas.y), 1e-5);
}

} // namespace
