// The UI root's manager: the splash, the debug widgets, the field layouts, the cheats button and
// the font and mask rebinding of template instances.
#include "common/Constants.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Masks.h"
#include "gameplay/GameplayServices.h"
#include "support/UiRootFixture.h"

namespace {
using Kestrim::Pazzim::Constants;
using Kestrim::Pazzim::UI::MainScreensStates;
using Kestrim::Pazzim::UI::UIManager;

// Each test starts from a freshly built UI root and drives it by running frames. The ui member is
// a plain pointer taken from the stage, so it is good only as long as that root lives; the test
// that destroys the root does not touch it afterwards.
class UiManager : public UiRootTest {
protected:
    UIManager* ui = nullptr;
    void SetUp() override {
        UiRootTest::SetUp();
        // A failed build is a fatal failure in SetUp, so the test framework skips the test body
        // and ui is not used while still null.
        ASSERT_TRUE(BuildRoot());
        ui = stage.ui;
    }
    // A null or destroyed reference counts as not shown, so callers need no check of their own.
    // The object's parents must be active too, unlike with activeSelf.
    bool Shown(const Engine::Ref<Engine::GameObject>& o) const { return o && o->activeInHierarchy(); }
};

TEST_F(UiManager, TheSplashProgressFillsAndClosingItTwiceDoesNothingMore) {
    ASSERT_TRUE(Shown(ui->splash));
    ASSERT_TRUE(Shown(ui->splashProgress));
    // At 1/60 s a frame, 90 frames are 1.5 s of the 3 s tween, so t = 0.5 and the out-quad curve
    // gives 1 - (1 - 0.5)^2 = 0.75. The tolerance accepts 0.60 to 0.90.
    Frames(90); // half of the three seconds
    EXPECT_NEAR(ui->progressFill->fillAmount, 0.75f, 0.15f) << "out-quad, half way";
    ui->SetSplashState(false);
    EXPECT_FALSE(Shown(ui->splashProgress));

    // A second reference is kept because CloseSplash clears the manager's own. This one turns
    // false only when the object itself is gone, which tells destroying the splash apart from
    // merely forgetting it.
    const Engine::Ref<Engine::GameObject> splash = ui->splash;
    ui->CloseSplash();
    Frames(1);
    EXPECT_FALSE(splash) << "destroyed";
    EXPECT_FALSE(ui->splash);
    EXPECT_FALSE(ui->progressFill) << "forgotten";
    EXPECT_FALSE(ui->splashTween.IsActive()) << "its tween is killed";
    ui->CloseSplash();
    Frames(1);
    EXPECT_TRUE(stage.root->Find("MainCanvas/Preloader")) << "the second call destroys nothing else";
}

TEST_F(UiManager, DebugWidgetsShowOnlyWhileTheBuildIsADebugBuild) {
    Constants::DEBUG_BUILD = false;
    // Both widgets are switched on by hand, so the test passes only if the manager hides them
    // again while running, not just once at start.
    ui->fpsGO->SetActive(true);
    ui->cheatsBtn->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_FALSE(Shown(ui->fpsGO)) << "hidden again every frame";
    EXPECT_FALSE(ui->cheatsBtn->gameObject()->activeSelf());

    Constants::DEBUG_BUILD = true; // switched on at run time
    // Two seconds of frames give the smoothed rate time to settle near 60 before its text is read.
    Frames(120);
    EXPECT_TRUE(Shown(ui->fpsGO));
    EXPECT_TRUE(ui->cheatsBtn->gameObject()->activeSelf());
    // The text has to start with a number, since std::stoi throws otherwise; 59, 60 and 61 are
    // accepted.
    EXPECT_NEAR(std::stoi(ui->fpsText->text()), 60, 1) << "the smoothed rate of 1/60 s frames, rounded up";
}

TEST_F(UiManager, TheFieldLooksItsLayoutsUpInTheRootsList) {
    const auto fromResources = Engine::Resources::LoadJson("Gameplay/fields")->at("gameplayFields");
    // The root's list must start as large as the built-in one; otherwise the return to the
    // built-in size at the end would prove nothing.
    ASSERT_EQ(ui->gameplayFieldsPrefabs.gameplayFields.size(), fromResources.size());
    // A single entry differs from the shipped list, so getting exactly this one back shows that
    // the lookup reads the root's list and not the resource.
    ui->gameplayFieldsPrefabs.gameplayFields = {"square22"};
    EXPECT_EQ(Kestrim::Pazzim::Gameplay::GameplayServices::Layouts(), std::vector<std::string>{"square22"});
    // Destroyed at once because the next line asks for the layouts without running a frame in
    // between.
    Engine::Object::DestroyImmediate(ui->gameObject());
    EXPECT_EQ(Kestrim::Pazzim::Gameplay::GameplayServices::Layouts().size(), fromResources.size())
        << "without the UI root the field reads the built-in list again";
}

TEST_F(UiManager, TheCheatsButtonOpensTheCheatsPopupAndRefreshesThePacksScreenAfterACheat) {
    // The screen and the popup template are written before anything asks for them: Goto needs the
    // first, and the button's click the second.
    WriteScreen("LevelsPacksScreen", R"(["LevelsPacksScreenState"])", true);
    data->WriteArchiveTemplate("cheatspopup", "popups", TestSupport::PopupTemplate("CheatsPopup", false));
    stage.navigation->Goto(MainScreensStates::LevelsPacksScreenState, "test");
    Constants::DEBUG_BUILD = true;
    Frames(4);
    ui->cheatsBtn->onClick.Invoke();
    Frames(4);
    // The popup on top of the stack is taken. The cast gives null for an empty or foreign result,
    // which the assertion stops before it is used.
    auto* cheats = dynamic_cast<Kestrim::Pazzim::UI::BasePopup*>(stage.popups->Peek());
    ASSERT_NE(cheats, nullptr);
    EXPECT_EQ(cheats->popupType, Kestrim::Pazzim::UI::PopupTypes::CheatsPopup);
    // Events from opening the screen and the popup are dropped, so the last event read below comes
    // from the cheat. It must name the state of the screen that is open under the popup.
    TestSupport::UiEvents().clear();
    cheats->CustomActAndClose("unlock_all");
    EXPECT_EQ(TestSupport::UiEvents().back(), "cheats:LevelsPacksScreenState");
}

TEST_F(UiManager, ReapplyAssetsRebindsFontsByNameAndRenewsSoftMasks) {
    // One instance covers three cases: a font the root lists, a font it does not list inside an
    // inactive branch, and a soft mask whose setting differs from the default.
    const auto t = Engine::Template::Parse(R"({"name": "Instance", "children": [
        {"name": "Bold", "components": [{"type": "Text", "font": "Comfortaa-Bold"}]},
        {"name": "Hidden", "active": false, "children": [
          {"name": "Other", "components": [{"type": "Text", "font": "DejaVuSans"}]}]},
        {"name": "Masked", "components": [{"type": "Image"}, {"type": "SoftMask", "showMaskGraphic": true}]}]})",
                                           "instance.json");
    Engine::GameObject* instance = t->Instantiate();
    ASSERT_NE(instance, nullptr);
    // Kept only to compare addresses after the rebinding, which puts another mask in its place; it
    // must not be dereferenced after that.
    auto* oldMask = instance->Find("Masked")->GetComponent<Engine::UI::SoftMask>();
    UIManager::ReapplyAssets(instance);

    const auto* bold = instance->Find("Bold")->GetComponent<Engine::UI::Text>();
    // The comparison is by pointer, so a font object of the same name from elsewhere would fail.
    // It also relies on the bold font being first in the root's list.
    EXPECT_EQ(bold->font(), ui->tMP_FontAssets.front()) << "the root's own font object of that name";
    EXPECT_EQ(instance->Find("Hidden/Other")->GetComponent<Engine::UI::Text>()->font(), nullptr)
        << "a font the root does not list is left unset, inactive parts included";
    auto* mask = instance->Find("Masked")->GetComponent<Engine::UI::SoftMask>();
    ASSERT_NE(mask, nullptr);
    EXPECT_NE(mask, oldMask);
    EXPECT_FALSE(mask->showMaskGraphic) << "a fresh mask with default settings";
}

// The bar per screen state, for both variants.
TEST_F(UiManager, TheTopBarShowsWhatEachStateUses) {
    using S = MainScreensStates;
    struct Row {
        S state;
        bool background, coins, settings, tournaments;
    };
    const Row rows[] = {{S::GameplayScreenState, false, true, false, false},
                        {S::GameplayTabletScreenState, false, true, false, false},
                        {S::LevelsPacksScreenState, true, true, true, true},
                        {S::LevelsPacksTabletScreenState, true, true, true, true},
                        {S::LoadingScreenState, false, false, false, false},
                        {S::EmptyState, false, false, false, false}};
    // One panel goes through all the rows in turn, so the changes between states are checked as
    // well: going from the tablet packs screen to the loading screen must switch off everything
    // the row before had switched on.
    for (bool tablet : {false, true}) {
        Kestrim::Pazzim::UI::TopUIPanel* panel = ui->TopPanel(tablet);
        for (const Row& row : rows) {
            // The pack name and the back button are put in the opposite of the expected condition
            // before each change, so a state that leaves them alone fails.
            panel->levelsPackNameContainer->SetActive(true);
            panel->backButton->SetEnabled(false);
            panel->ChangeScreenState(row.state);
            const std::string where = std::string(tablet ? "tablet " : "phone ") + ToString(row.state);
            // Only the object's own flag is read, because the tablet panel is inactive on this
            // phone root and activeInHierarchy would be false for all its parts.
            EXPECT_EQ(panel->background->activeSelf(), row.background) << where;
            EXPECT_EQ(panel->coinsButton->gameObject()->activeSelf(), row.coins) << where;
            EXPECT_EQ(panel->settingsButton->gameObject()->activeSelf(), row.settings) << where;
            EXPECT_EQ(panel->tournamentsButton->gameObject()->activeSelf(), row.tournaments) << where;
            EXPECT_FALSE(panel->levelsPackNameContainer->activeSelf()) << where;
            EXPECT_TRUE(panel->backButton->enabled()) << where;
        }
    }
}

TEST_F(UiManager, OnlyTheTopPanelOfTheDeviceKindIsShown) {
    EXPECT_TRUE(ui->topUiPanelPhone->gameObject()->activeSelf());
    EXPECT_FALSE(ui->topUiPanelIpad->gameObject()->activeSelf());
    // The stage must point at the same panel that is shown, so code going through the stage does
    // not change the hidden one.
    EXPECT_EQ(stage.topPanel, ui->topUiPanelPhone.get());
}

} // namespace
