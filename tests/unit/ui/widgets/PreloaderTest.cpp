/*
 * Checks a loading screen made of a canvas group, which fades, and a bar, which fills. The fixture
 * builds both by hand and passes them in through SetParts before a test drives Show, SetProgress
 * and Hide. A finished fade switches the root off and runs the callback given to Hide, while a new
 * Show cancels both.
 */
#include "ui/widgets/Preloader.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

using Kestrim::Pazzim::UI::Widgets::Preloader;

namespace {

class PreloaderTest : public EngineTest {
protected:
    Engine::GameObject* root = nullptr;
    Engine::UI::CanvasGroup* group = nullptr;
    Engine::UI::Image* bar = nullptr;
    Preloader* preloader = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        root = Engine::GameObject::Create("Preloader");
        group = root->AddComponent<Engine::UI::CanvasGroup>();
        bar = Engine::GameObject::Create("Bar", root)->AddComponent<Engine::UI::Image>();
        preloader = root->AddComponent<Preloader>();
        preloader->SetParts(group, bar);
    }
};

TEST_F(PreloaderTest, ShowProgressAndFadeOut) {
    root->SetActive(false);
    preloader->Show();
    EXPECT_TRUE(root->activeSelf());
    EXPECT_EQ(bar->fillAmount, 0);
    EXPECT_EQ(group->alpha, 1);
    preloader->SetProgress(0.4f);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.4f);

    int hidden = 0;
    preloader->Hide([&] { ++hidden; });
    Frames(30); // half a second: still fading
    EXPECT_TRUE(root->activeSelf());
    EXPECT_GT(group->alpha, 0);
    EXPECT_LT(group->alpha, 1);
    // 45 frames in all, so the fade has to end between 0.5 and 0.75 s.
    Frames(15);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(hidden, 1);
}

TEST_F(PreloaderTest, ShowingAgainStopsAFadeInProgress) {
    int hidden = 0;
    preloader->Hide([&] { ++hidden; });
    Frames(10);
    preloader->Show();
    // Longer than a whole fade, so one that was still running would have hidden the root and
    // called back by now.
    Frames(60);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_EQ(group->alpha, 1);
    EXPECT_EQ(hidden, 0);
}

} // namespace
