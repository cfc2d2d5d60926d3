// A kit button answers a touch: it shrinks and shows its pressed sprite while held, and springs
// back when let go; a button that is not interactable stays still.
#include "ui/widgets/ButtonFeel.h"
#include "engine/ui/Selectable.h"
#include "support/UiFixture.h"

namespace {
using Kestrim::Pazzim::UI::Widgets::ButtonFeel;

// The image is placed at the same point that the tests touch, so every push lands on the button.
class ButtonFeelTest : public UiTest {
protected:
    Engine::UI::Image* image = nullptr;
    Engine::UI::Button* button = nullptr;
    ButtonFeel* feel = nullptr;
    Engine::SpritePtr normal, pressed;
    const Engine::Vector2 at{540, 960};

    void SetUp() override {
        UiTest::SetUp();
        image = MakeImage(MakeCanvas(), "Button", at, {400, 160});
        button = image->gameObject()->AddComponent<Engine::UI::Button>();
        feel = image->gameObject()->AddComponent<ButtonFeel>();
        // Two separate sprites of equal size: the tests compare pointers, so the objects have to
        // differ, not their pixels.
        normal = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(4, 4));
        pressed = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(4, 4));
        image->sprite = normal;
        feel->pressedSprite = pressed;
        Frames(1);
    }
    float Scale() const { return image->transform().localScale.x; }
};

TEST_F(ButtonFeelTest, ShrinksWhileHeldAndSpringsBack) {
    Push(at, Engine::PointerPhase::Down);
    Frames(1);
    EXPECT_FLOAT_EQ(Scale(), ButtonFeel::PressedScale);
    EXPECT_EQ(image->sprite, pressed);
    Push(at, Engine::PointerPhase::Up);
    Frames(1);
    EXPECT_EQ(image->sprite, normal);
    // The sprite switches back at once but the scale takes several frames. Without this check a
    // button that snapped straight to 1 would pass too.
    EXPECT_LT(Scale(), 1.f) << "on its way back";
    Frames(6);
    EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(ButtonFeelTest, ANonInteractableButtonStaysStill) {
    button->SetInteractable(false);
    Push(at, Engine::PointerPhase::Down);
    Frames(1);
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_EQ(image->sprite, normal);
}

// No Up event is pushed and no frame runs between hiding and the checks, so the reset has to
// happen inside the SetActive calls. Otherwise the button would come back shrunk, with its pressed
// sprite.
TEST_F(ButtonFeelTest, HiddenWhileHeldItComesBackAtRest) {
    Push(at, Engine::PointerPhase::Down);
    Frames(1);
    image->gameObject()->SetActive(false);
    image->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_EQ(image->sprite, normal);
}

} // namespace
