// The start popup with its shipped templates on the real UI root: the first difficulty it offers,
// the reward and stars per difficulty, the layout mask, the start making the puzzle current and
// going through the loading screen, its analytics, a preview that cannot be had, and the debug
// layout buttons.
#include "ui/popups/start/StartPuzzlePopup.h"
#include "common/Constants.h"
#include "common/MainFlags.h"
#include "content/UrlGenerator.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/analytics/AnalyticsUtil.h"
#include "support/AnalyticsRecorder.h"
#include "support/TempFolder.h"
#include "support/UiRootFixture.h"
#include "ui/harness/HarnessContent.h"
#include "ui/screens/packs/PuzzlesPacksScreenFlags.h"

namespace {
using Engine::PlayerPrefs;
using Kestrim::Pazzim::Constants;
using Kestrim::Pazzim::Core::Managers::PuzzlesManager;
using Kestrim::Pazzim::UI::MainScreensStates;
using Kestrim::Pazzim::UI::PopupTypes;
using Kestrim::Pazzim::UI::Popups::StartPuzzlePopup;
using PuzzlePtr = PuzzlesManager::PuzzlePtr;

// Checks the start popup from the difficulty it offers to the loading screen it leads to. The
// fixture builds the UI root with a puzzle catalogue and a minimal loading screen, and Open hands
// a puzzle to the popup before showing it and collects its custom actions. Progress and choices
// are reached through PlayerPrefs and static members of other classes, so tests set these before
// opening the popup and read them back afterwards. Pictures and masks arrive later, and the tests
// that need them wait with FramesUntil.
class StartPopup : public UiRootTest {
protected:
    TestSupport::TempFolder folder{true};
    TestSupport::AnalyticsRecorder analytics;
    std::vector<std::string> actions;

    void SetUp() override {
        UiRootTest::SetUp();
        // Takes the preferences from storage again, so values left in memory by an earlier test do
        // not count.
        PlayerPrefs::Reload();
        analytics.Install();
        WriteScreen("LoadingScreen", R"(["LoadingScreenState"])", false);
    }
    void TearDown() override {
        // The recorder belongs to this fixture, so it is taken out of the primary place before the
        // root is torn down and the recorder goes with the fixture.
        Tamrook::Analytics::Services::SetPrimary(nullptr);
        UiRootTest::TearDown();
    }
    void Build(bool tablet = false) {
        ASSERT_TRUE(BuildRoot(tablet));
        stage.ui->CloseSplash();
        Kestrim::Pazzim::UI::Harness::EnsureCatalog();
    }
    // The main levels are the first pack and the index counts from zero. Build must have run, as
    // it puts the catalogue in place.
    static PuzzlePtr MainPuzzle(size_t index) {
        return PuzzlesManager::instance()->PuzzlesPacks().front()->puzzles[index];
    }
    static Kestrim::Pazzim::Core::Managers::PuzzlesManager::PackPtr CatalogPack() {
        return PuzzlesManager::instance()->PuzzlesPacks()[1];
    }
    static void Complete(const PuzzlePtr& puzzle, std::initializer_list<int> difficulties) {
        for (int d : difficulties)
            PlayerPrefs::SetInt(StartPuzzlePopup::CompletionKey(*puzzle, d), 1);
    }
    // Gives null when the manager adds no popup or one of another type, so callers assert on the
    // result. The model and the callback are set before Show(), so the popup has its puzzle when
    // it appears.
    StartPuzzlePopup* Open(const PuzzlePtr& puzzle, PopupTypes type = PopupTypes::StartPuzzlePopup) {
        auto* popup = dynamic_cast<StartPuzzlePopup*>(stage.popups->AddPopup(type));
        if (!popup) return nullptr;
        popup->SetModel(puzzle);
        popup->SetCustomActionCallback([this](const std::string& a) { actions.push_back(a); });
        popup->Show();
        Frames(1);
        return popup;
    }
    // Gives the index of the single active frame, -1 for none and 9 for more than one: with frames
    // 0 and 2 active, shown goes from -1 to 0 and then to 9, which matches no difficulty.
    static int ShownFrame(const StartPuzzlePopup& popup) {
        int shown = -1;
        for (int i = 0; i < 3; ++i)
            if (popup.frames[i]->activeSelf()) shown = shown == -1 ? i : 9; // 9: more than one
        return shown;
    }
    bool IsOpen(PopupTypes type) const { return stage.popups->IsPopupAdded(type); }
    // Pictures and masks are read and decoded off the main thread: frames until `done`, at most 10 s.
    static bool FramesUntil(const std::function<bool()>& done) {
        // The condition is asked before each frame and once more after the loop, so one met by the
        // 600th frame still counts.
        for (int i = 0; i < 600 && !done(); ++i)
            Frames(1);
        return done();
    }
};

TEST_F(StartPopup, OffersTheLowestDifficultyNotYetCompleted) {
    Build();
    struct Case {
        std::initializer_list<int> completed;
        int offered;
    };
    // The lowest gap counts, not the step after the highest completed one: {1} offers 0 and {0, 2}
    // offers 1. With all three completed the offer starts again at 0.
    const Case cases[] = {{{}, 0}, {{0}, 1}, {{0, 1}, 2}, {{1}, 0}, {{0, 2}, 1}, {{0, 1, 2}, 0}};
    const PuzzlePtr main = MainPuzzle(2), pack = CatalogPack()->puzzles[2];
    for (const Case& c : cases) {
        PlayerPrefs::DeleteAll();
        Complete(main, c.completed);
        EXPECT_EQ(StartPuzzlePopup::InitialDifficulty(*main), c.offered);
        EXPECT_EQ(StartPuzzlePopup::InitialDifficulty(*pack), 0) << "a pack puzzle keeps flags of its own";
        Complete(pack, c.completed);
        EXPECT_EQ(StartPuzzlePopup::InitialDifficulty(*pack), c.offered);
    }
    EXPECT_EQ(StartPuzzlePopup::CompletionKey(*main, 1), std::to_string(main->ID()) + "_1");
    EXPECT_EQ(StartPuzzlePopup::CompletionKey(*pack, 2),
              std::to_string(pack->pack) + "_" + std::to_string(pack->ID()) + "_2");
}

TEST_F(StartPopup, EachDifficultyShowsItsFrameStarsAndReward) {
    Build();
    const PuzzlePtr puzzle = MainPuzzle(3);
    // Difficulties 0 and 1 are completed, so the popup opens at 2 and two stars are filled
    // whichever difficulty is chosen.
    Complete(puzzle, {0, 1});
    PlayerPrefs::SetInt(Constants::LevelRewardHard, 90); // a remote value
    StartPuzzlePopup* popup = Open(puzzle);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(PuzzlesManager::CurrentDifficulty(), 2);
    struct Case {
        int d;
        const char* reward;
        bool plate;
    };
    // The first row is the state at opening and needs no click. The last returns to 2 to see the
    // plate come back after two completed difficulties had hidden it.
    for (const Case& c :
         {Case{2, "90", true}, Case{0, "40", false}, Case{1, "50", false}, Case{2, "90", true}}) {
        SCOPED_TRACE(c.d);
        if (c.d != PuzzlesManager::CurrentDifficulty()) popup->OnDiffClick(c.d);
        EXPECT_EQ(PuzzlesManager::CurrentDifficulty(), c.d);
        EXPECT_EQ(ShownFrame(*popup), c.d);
        EXPECT_EQ(popup->rewardLabel->text(), c.reward);
        EXPECT_EQ(popup->RewardPlate->activeSelf(), c.plate) << "a completed difficulty shows no reward";
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(popup->stars[i]->sprite, i < 2 ? popup->starsSelected[i] : popup->starsEmpty[i]) << i;
    }
}

TEST_F(StartPopup, BackFromTakingAnOlderLevelsRewardItKeepsTheDifficultyPlayed) {
    Build();
    PuzzlesManager::SetCurrentDifficulty(1);
    // The puzzle has no completed difficulty, so without the flag the popup would offer 0. With
    // the flag it keeps 1, and it clears the flag, which therefore holds for one opening.
    Kestrim::Pazzim::UI::Screens::PuzzlesPacksScreenFlags::ReturnFromNotLastLevelNext = true;
    ASSERT_NE(Open(MainPuzzle(0)), nullptr);
    EXPECT_EQ(PuzzlesManager::CurrentDifficulty(), 1);
    EXPECT_FALSE(Kestrim::Pazzim::UI::Screens::PuzzlesPacksScreenFlags::ReturnFromNotLastLevelNext);
}

TEST_F(StartPopup, StartMakesThePuzzleCurrentAndGoesThroughTheLoadingScreen) {
    Build();
    struct Case {
        bool main;
        size_t index;
    };
    for (const Case& c : {Case{true, 3}, Case{false, 2}}) {
        SCOPED_TRACE(c.main ? "main" : "pack");
        PlayerPrefs::DeleteAll();
        // Progress stands at level 10, ahead of the main puzzle at index 3, so the test can tell
        // the current level, which moves back to 3, from the highest one, which stays at 10.
        PuzzlesManager::SetCurrentMaxMainLevel(10);
        PuzzlesManager::SetCurrentMainLevel(10);
        actions.clear();
        const PuzzlePtr puzzle = c.main ? MainPuzzle(c.index) : CatalogPack()->puzzles[c.index];
        StartPuzzlePopup* popup = Open(puzzle);
        ASSERT_NE(popup, nullptr);
        // The popup gets time to finish its opening motion, since the tap goes to the position the
        // button has at that moment.
        Frames(30);
        const Engine::GameObject* button = popup->gameObject()->Find("Panel/StartButton");
        ASSERT_NE(button, nullptr);
        Tap(Engine::Vector2(button->transform().position()));
        Tap(Engine::Vector2(button->transform().position())); // a second tap finds the popup gone
        EXPECT_EQ(actions, std::vector<std::string>{"start"});
        EXPECT_FALSE(IsOpen(PopupTypes::StartPuzzlePopup));
        Frames(5);
        EXPECT_EQ(stage.navigation->CurrentState, MainScreensStates::LoadingScreenState);
        EXPECT_EQ(PlayerPrefs::GetString(puzzle->uid + "_start_type"), c.main ? "main" : "catalog");
        EXPECT_EQ(PuzzlesManager::CurrentMaxMainLevel(), 10) << "progress is kept";
        if (c.main) {
            EXPECT_EQ(PuzzlesManager::CurrentLevelsPack(), -1);
            EXPECT_EQ(PuzzlesManager::CurrentMainLevel(), 3) << "an older level becomes the current one";
        } else {
            EXPECT_EQ(PuzzlesManager::CurrentLevelsPack(), CatalogPack()->ID());
            EXPECT_EQ(PuzzlesManager::CurrentLevelInPack(), 2);
        }
    }
}

TEST_F(StartPopup, OpeningReportsTheInterfaceAndTheTab) {
    Build();
    Tamrook::Analytics::AnalyticsUtil::PrevTab = "main";
    PuzzlesManager::SetCurrentMainLevel(4);
    ASSERT_NE(Open(MainPuzzle(4)), nullptr);
    const auto show = analytics.Last("show_interface");
    EXPECT_EQ(show["interface"], "level_start");
    EXPECT_EQ(show["image_id"], MainPuzzle(4)->uid);
    // The event counts from one: the offered difficulty 0 is reported as 1, and main level 4 as 5.
    EXPECT_EQ(show["difficulty"], "1");
    EXPECT_EQ(show["level"], "5");
    const auto tab = analytics.Last("open_tab");
    EXPECT_EQ(tab["tab_id"], "start_level");
    EXPECT_EQ(tab["prev_tab"], "main");
    EXPECT_EQ(Tamrook::Analytics::AnalyticsUtil::PrevTab, "start_level");
}

TEST_F(StartPopup, ThePictureIsMaskedWithTheChosenLayoutAndLetGoWhenItCloses) {
    Build();
    Kestrim::Pazzim::UI::Harness::EnsureImageLoader();
    const PuzzlePtr puzzle = MainPuzzle(4);
    StartPuzzlePopup* popup = Open(puzzle);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return popup->MaskTexture() && popup->previewImage->IsImageSet(); }));
    Engine::UI::Image* picture = popup->previewImage->GetImage();
    EXPECT_EQ(picture->material, popup->startMaskMaterial);
    EXPECT_EQ(popup->startMaskMaterial->GetTexture("_MaskTex"), popup->MaskTexture());
    EXPECT_TRUE(popup->previewImage->IsImageSet());
    const Engine::TexturePtr easy = popup->MaskTexture();
    popup->OnDiffClick(2);
    // Waiting for a change is not enough, as the mask could have changed to nothing; the next
    // check rules that out.
    ASSERT_TRUE(FramesUntil([&] { return popup->MaskTexture() != easy; }));
    EXPECT_NE(popup->MaskTexture(), nullptr) << puzzle->difficulties[2] << " has a layout of its own";
    // Kept before closing, because the popup is not read after that; the check below shows that
    // the material has let the mask go.
    const Engine::MaterialPtr material = popup->startMaskMaterial;
    popup->CancelAndClose();
    Frames(1);
    EXPECT_EQ(material->GetTexture("_MaskTex"), nullptr);
}

TEST_F(StartPopup, WithoutTheMasksOrThePictureThePopupStillWorks) {
    data->Remove("bundles/startmasks");
    Build();
    Kestrim::Pazzim::UI::Harness::EnsureImageLoader();
    Kestrim::Pazzim::Support::UrlGenerator::SetBaseUrl(folder.Path()); // no pictures there
    StartPuzzlePopup* popup = Open(MainPuzzle(1));
    ASSERT_NE(popup, nullptr);
    Frames(2); // the preview is asked for 0.005 s after opening
    // Before the request the state might already read as sleeping, and without the frames above
    // this wait could end with no load having failed.
    ASSERT_TRUE(FramesUntil([&] { return popup->previewImage->GetState() == "Sleeping"; })) << "it failed";
    EXPECT_EQ(popup->MaskTexture(), nullptr);
    EXPECT_FALSE(popup->previewImage->IsImageSet());
    EXPECT_TRUE(popup->previewImage->LoaderBg()->gameObject()->activeSelf()) << "the overlay stays as it is";
    EXPECT_FLOAT_EQ(popup->previewImage->LoaderBg()->color.a, 1.f);
    popup->OnDiffClick(1);
    EXPECT_EQ(popup->rewardLabel->text(), "50");
    popup->OnStartPlayGame();
    EXPECT_EQ(actions, std::vector<std::string>{"start"});
    Frames(5);
    EXPECT_EQ(stage.navigation->CurrentState, MainScreensStates::LoadingScreenState);
}

TEST_F(StartPopup, TheTopBarsFadeIsHiddenWhileItIsOpenAndBackAsItWasAfter) {
    Build(true);
    Engine::GameObject* fade = stage.topPanel->fade.get();
    // Both starting states are needed: true shows that the fade is put back, and false that
    // closing does not simply turn it on.
    for (const bool before : {false, true}) {
        fade->SetActive(before);
        StartPuzzlePopup* popup = Open(MainPuzzle(0), PopupTypes::StartPuzzleTabletPopup);
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(fade->activeSelf());
        popup->CancelAndClose();
        Frames(1);
        EXPECT_EQ(fade->activeSelf(), before);
    }
}

TEST_F(StartPopup, ADebugBuildOffersOneButtonPerLayoutThatForcesItAndStarts) {
    Build();
    StartPuzzlePopup* release = Open(MainPuzzle(0));
    ASSERT_NE(release, nullptr);
    EXPECT_FALSE(release->presetsToggle->gameObject()->activeSelf());
    EXPECT_EQ(release->presetsGrid->childCount(), 0);
    release->CancelAndClose();
    Frames(1);

    // Set before the next opening, since the popup opened without it has no layout buttons.
    Constants::DEBUG_BUILD = true;
    StartPuzzlePopup* popup = Open(MainPuzzle(0));
    ASSERT_NE(popup, nullptr);
    const auto& layouts = stage.ui->gameplayFieldsPrefabs.gameplayFields;
    ASSERT_FALSE(layouts.empty());
    EXPECT_EQ(popup->presetsGrid->childCount(), static_cast<int>(layouts.size()));
    EXPECT_FALSE(popup->presetsGrid->activeSelf());
    popup->presetsToggle->SetIsOn(true);
    EXPECT_TRUE(popup->presetsGrid->activeSelf());
    Frames(30);
    // The button carries the name of its layout, which is how it is found here; the tap stores
    // that name in DebugPreset and starts the puzzle in one go.
    Engine::GameObject* button = popup->presetsGrid->Find(layouts.back());
    ASSERT_NE(button, nullptr);
    Tap(Engine::Vector2(button->transform().position()));
    EXPECT_EQ(Kestrim::Pazzim::MainFlags::DebugPreset, layouts.back());
    EXPECT_EQ(actions, std::vector<std::string>{"start"});
}

} // namespace
