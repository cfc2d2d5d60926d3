// Screen switching on the real UI root: templates from their archives, the order of hide, signal
// and show, cached and non-cached screens, and templates that cannot be had.
#include "engine/resources/Resources.h"
#include "support/UiRootFixture.h"

#include <algorithm>

namespace {
using Kestrim::Pazzim::UI::BaseScreen;
using Kestrim::Pazzim::UI::MainScreensStates;
using Kestrim::Pazzim::UI::ScreenNavigationManager;
using TestSupport::UiEvents;
using S = MainScreensStates;

// Runs the navigation on three small screen templates and notes in one shared list when screens
// wake, hide and show and when the state signal fires, so the tests can compare whole sequences.
class Navigation : public UiRootTest {
protected:
    ScreenNavigationManager* nav = nullptr;

    void SetUp() override {
        UiRootTest::SetUp();
        // The last argument says whether the screen is cached: only the packs screen is kept when
        // left. The templates are written before the root is built.
        WriteScreen("GameplayScreen", R"(["GameplayScreenState"])", false);
        WriteScreen("LevelsPacksScreen", R"(["LevelsPacksScreenState"])", true);
        WriteScreen("LoadingScreen", R"(["LoadingScreenState"])", false);
        ASSERT_TRUE(BuildRoot());
        nav = stage.navigation;
        // What the listeners see when the state changes.
        nav->OnScreenStateChanged.Add([this] {
            // During the signal this is still the screen being left, or null on the first switch,
            // although CurrentState already names the new one.
            BaseScreen* shown = nav->GetCurScreen();
            UiEvents().push_back(std::string("signal:") + ToString(nav->CurrentState) +
                                 " current:" + (shown ? shown->gameObject()->name() : "none"));
        });
        // Drops what was noted while the root was being built, so each test starts with an empty
        // list.
        UiEvents().clear();
    }
    // Goes to a state and lets the load finish.
    void Go(S state) {
        // Goto only begins the switch when a template has to be loaded; the four frames let the
        // loading and the switch finish.
        nav->Goto(state, "test");
        Frames(4);
    }
    // Finds a live screen by name, or gives null. A destroyed object can stay under the holder
    // until its removal is carried out, so those already marked are passed over.
    Engine::GameObject* Child(const std::string& name) const {
        Engine::GameObject* holder = nav->screensHolder();
        for (int i = 0; i < holder->childCount(); ++i)
            if (holder->GetChild(i)->name() == name && !holder->GetChild(i)->destroyRequested())
                return holder->GetChild(i);
        return nullptr;
    }
};

TEST_F(Navigation, TheFirstScreenArrivesOverFramesThenSignalsBeforeItIsShown) {
    nav->Goto(S::LevelsPacksScreenState, "startgame");
    // The state changes when the screen is ready and not when it is asked for.
    EXPECT_EQ(nav->CurrentState, S::EmptyState) << "the template is still loading";
    Frames(4);
    ASSERT_EQ(nav->CurrentState, S::LevelsPacksScreenState);
    Engine::GameObject* screen = Child("LevelsPacksScreenState");
    ASSERT_NE(screen, nullptr) << "named after the state, under the holder";
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(nav->GetCurScreen()->gameObject(), screen);
    EXPECT_EQ(
        (std::vector<std::string>{"awake:LevelsPacksScreen", "signal:LevelsPacksScreenState current:none",
                                  "show:LevelsPacksScreenState"}),
        UiEvents());
}

TEST_F(Navigation, ASwitchHidesTheOldOneActivatesAndSignalsThenShows) {
    Go(S::LevelsPacksScreenState);
    UiEvents().clear();
    Go(S::GameplayScreenState);
    // The new screen wakes before the old one is hidden, so the old one stays in view while the
    // template loads.
    EXPECT_EQ((std::vector<std::string>{"awake:GameplayScreen", "hide:LevelsPacksScreenState",
                                        "signal:GameplayScreenState current:LevelsPacksScreenState",
                                        "show:GameplayScreenState"}),
              UiEvents())
        << "the signal comes after the new screen is active and before ShowScreen; GetCurScreen is the one "
           "left";
    EXPECT_EQ(nav->PrevScreenState(), S::LevelsPacksScreenState);
}

TEST_F(Navigation, GotoTheCurrentStateDoesNothing) {
    Go(S::GameplayScreenState);
    UiEvents().clear();
    Go(S::GameplayScreenState);
    EXPECT_TRUE(UiEvents().empty()) << "no hide, no show, no signal";
}

TEST_F(Navigation, ANonCachedScreenIsDestroyedAndLoadedAgainFromItsArchive) {
    Go(S::GameplayScreenState);
    // A reference that turns false once its object is destroyed; a plain pointer would be left
    // dangling and could not be tested after the switch.
    const Engine::Ref<BaseScreen> first(nav->GetCurScreen());
    Go(S::LevelsPacksScreenState);
    EXPECT_FALSE(first) << "destroyed when left";
    EXPECT_EQ(Child("GameplayScreenState"), nullptr);
    // With the archive released and the screen destroyed, the next visit has to read the archive
    // again, which the second awake below confirms.
    EXPECT_FALSE(Engine::AssetBundle::Loaded("gameplayscreen")) << "its archive was released after loading";
    UiEvents().clear();
    Go(S::GameplayScreenState);
    EXPECT_EQ(UiEvents().front(), "awake:GameplayScreen") << "a new screen from the archive";
    EXPECT_NE(nav->GetCurScreen(), nullptr);
    EXPECT_EQ(nav->navScreens().size(), 2u) << "the cached packs screen and the new gameplay screen";
}

TEST_F(Navigation, ACachedScreenIsKeptAndShownAgain) {
    Go(S::LevelsPacksScreenState);
    // Taken before leaving, so that the same object can be recognised on the return by comparing
    // pointers.
    const Engine::Ref<BaseScreen> packs(nav->GetCurScreen());
    Go(S::LoadingScreenState);
    ASSERT_TRUE(packs);
    EXPECT_FALSE(packs->gameObject()->activeSelf()) << "kept, deactivated";
    UiEvents().clear();
    Go(S::LevelsPacksScreenState);
    EXPECT_EQ(nav->GetCurScreen(), packs.get()) << "the same controller";
    EXPECT_TRUE(packs->gameObject()->activeSelf());
    EXPECT_EQ((std::vector<std::string>{"hide:LoadingScreenState",
                                        "signal:LevelsPacksScreenState current:LoadingScreenState",
                                        "show:LevelsPacksScreenState"}),
              UiEvents())
        << "no second awake: nothing was loaded";
}

TEST_F(Navigation, InitializeTakesEveryScreenDownAndStartsEmpty) {
    Go(S::LevelsPacksScreenState);
    // Takes down even the cached packs screen, which an ordinary switch would keep.
    nav->Initialize();
    // One frame lets the requested destruction take place before the children are counted.
    Frames(1);
    EXPECT_EQ(nav->CurrentState, S::EmptyState);
    EXPECT_EQ(nav->screensHolder()->childCount(), 0);
    EXPECT_EQ(nav->GetCurScreen(), nullptr);
    EXPECT_TRUE(nav->navScreens().empty());
}

TEST_F(Navigation, SettingsNameTheTemplateOfAState) {
    const auto& settings = nav->settings();
    EXPECT_EQ(settings.GetPrefabName(S::LevelsPacksTabletScreenState), "levelspackstabletscreen");
    EXPECT_EQ(settings.GetPrefabName(S::EmptyState), "") << "no entry serves it";
    // GetPrefab looks among the built-in resources, not in the archives written in SetUp, so the
    // template is put there under the name as the settings spell it.
    data->Write("Resources/Screens/LoadingScreen.json", TestSupport::ScreenTemplate("BuiltIn", "[]", false));
    EXPECT_NE(settings.GetPrefab(S::LoadingScreenState), nullptr) << "Screens/ + the name as configured";
    EXPECT_EQ(settings.GetPrefab(S::EmptyState), nullptr);
}

// A template that cannot be had: nothing is shown, the current screen stays, an error names the
// template and the path, and navigation goes on working.
using TestSupport::DataOverlay;
struct BadScreen {
    const char* name;
    S state;                         // the state Goto asks for
    // A plain function pointer, so the lambdas in the cases cannot capture anything; what they
    // change comes in through the overlay.
    void (*prepare)(DataOverlay& d); // what goes into its archive
    const char* logged;              // a part of the error
};

// Stores the given text as the tablet gameplay template, whether it is valid or not, so a case
// only has to supply the broken content.
void Archive(DataOverlay& d, const std::string& text) {
    d.WriteArchiveTemplate("gameplaytabletscreen", "screens", text);
}

class BrokenScreens : public Navigation, public testing::WithParamInterface<BadScreen> {};

TEST_P(BrokenScreens, LeaveTheCurrentScreenAsItIs) {
    const BadScreen& c = GetParam();
    // The damage is done before any screen is asked for, and a good screen is then shown so that
    // there is something to leave untouched.
    c.prepare(*data);
    Go(S::LevelsPacksScreenState);
    // Counted once the good screen is up; a broken screen left under the holder would make the
    // later count larger.
    const int children = nav->screensHolder()->childCount();
    UiEvents().clear();
    // Capturing starts just before the failing Goto, so errors from the steps above cannot satisfy
    // the check.
    TestSupport::LogCapture log;
    nav->Goto(c.state, "test");
    Frames(6);
    EXPECT_EQ(nav->CurrentState, S::LevelsPacksScreenState);
    EXPECT_TRUE(nav->GetCurScreen()->gameObject()->activeSelf());
    EXPECT_EQ(nav->screensHolder()->childCount(), children) << "nothing half-built is left";
    EXPECT_TRUE(UiEvents().empty()) << "no hide, no signal, no show";
    // One matching error is enough, since a failing load may log others besides; if none matches,
    // the last one is printed.
    const bool named = std::any_of(log.errors.begin(), log.errors.end(), [&](const std::string& e) {
        return e.find(c.logged) != std::string::npos;
    });
    EXPECT_TRUE(named) << c.name << ": " << (log.errors.empty() ? "no error" : log.errors.back());
    // A failed load must not leave navigation waiting for it, so a switch to a good screen has to
    // work afterwards.
    Go(S::LoadingScreenState);
    EXPECT_EQ(nav->CurrentState, S::LoadingScreenState) << "the game keeps running";
}

// The cases stop the load at successive points: no archive, no template inside it, text that is
// not JSON, a missing view, no controller. The last has no settings entry at all, so nothing is
// prepared for it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenScreens,
    testing::Values(BadScreen{"no archive", S::GameplayTabletScreenState,
                              [](DataOverlay& d) { d.Remove("bundles/gameplaytabletscreen"); },
                              "gameplaytabletscreen"},
                    BadScreen{"no template in the archive", S::GameplayTabletScreenState,
                              [](DataOverlay& d) {
                                  // The extra file keeps the archive in existence while its assets
                                  // are removed, so this case fails on the template and not on the
                                  // archive.
                                  d.Write("bundles/gameplaytabletscreen/notes.txt", "other things");
                                  d.Remove("bundles/gameplaytabletscreen/assets");
                              },
                              "assets/bundles/prefabs/screens/gameplaytabletscreen.prefab\" of the archive"},
                    BadScreen{"does not parse", S::GameplayTabletScreenState,
                              [](DataOverlay& d) { Archive(d, "{ not json"); }, "not valid JSON"},
                    BadScreen{"lacks a view", S::GameplayTabletScreenState,
                              [](DataOverlay& d) {
                                  // The text parses and has a controller, but that controller asks
                                  // for a label the template does not provide.
                                  Archive(d, TestSupport::ScreenTemplate("Broken", "[]", false,
                                                                         R"(, "needsLabel": true)"));
                              },
                              "needs 'label'"},
                    BadScreen{"no controller", S::GameplayTabletScreenState,
                              [](DataOverlay& d) {
                                  // Valid JSON with an image as its only component, so the object
                                  // can be built but has nothing to act as a screen.
                                  Archive(d, R"({"name": "Plain", "components": [{"type": "Image"}]})");
                              },
                              "no screen controller"},
                    BadScreen{"no entry serves it", S::EmptyState, [](DataOverlay&) {},
                              "no entry of the navigation settings"}),
    [](const testing::TestParamInfo<BadScreen>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "no archive"
        // becomes "no_archive".
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

} // namespace
