// The event popups of the shipped templates over the bundled catalog, with the clock inside its
// event of 2027: the reward claimed once per event title and stored with its coins, the pieces of
// solved puzzles gone, the time left, and the play-event popup's start with and without a network.
#include "content/UrlGenerator.h"
#include "content/catalog/PuzzlesManager.h"
#include "content/images/ImageLoader.h"
#include "engine/core/Clock.h"
#include "engine/device/Device.h"
#include "player/achievements/AchievementsManager.h"
#include "player/economy/CoinFlows.h"
#include "support/PopupFixture.h"
#include "ui/harness/HarnessContent.h"
#include "ui/popups/events/EventPopup.h"
#include "ui/popups/events/PlayEventPopup.h"
#include "ui/screens/loading/LoadingScreen.h"
#include "ui/screens/packs/PuzzlesPacksScreenFlags.h"

namespace {
using Engine::PlayerPrefs;
using Kestrim::Pazzim::Core::Managers::CoinFlows;
using Kestrim::Pazzim::UI::PopupTypes;
using Kestrim::Pazzim::UI::Popups::EventPopup;
using Kestrim::Pazzim::UI::Popups::PlayEventPopup;

// These tests drive the event popup, and the play popup it opens, on the real UI root with the
// shipped templates. Each test starts at noon on 10 March 2027 with the catalog's running event
// copied into the fixture. Solve() writes the marks the popup reads, so it has to run before
// OpenEvent(). Results are then read from the popup's views, the stored prefs, the recorded
// analytics and answers, and the navigation state. The clock and the device profile outlive a
// test, so TearDown() puts both back.
class EventPopupsTest : public PopupTest {
protected:
    // A copy taken when the fixture is constructed, before a test changes the network state;
    // TearDown() writes it back.
    Engine::DeviceProfile device = Engine::Device::Profile();
    Kestrim::Pazzim::Data::JSONEvent event;

    void SetUp() override {
        PopupTest::SetUp();
        // 2027 has 365 days and 10 March is day 69, so 365 - 69 = 296 whole days and the 12 hours
        // after noon remain. Moving this date changes the timer the first test expects.
        Engine::Clock::SetNow({2027, 3, 10, 12, 0, 0});
        Build();
        const auto running = Kestrim::Pazzim::UI::Harness::EnsureCatalog().GetCurrentEvent();
        // Stops here when no event runs, since the next line dereferences the result.
        ASSERT_TRUE(running);
        event = *running;
        // Solve(9) and the piece indexes in the tests rely on exactly nine puzzles.
        ASSERT_EQ(event.puzzles.size(), 9u);
    }
    void TearDown() override {
        Engine::Device::Profile() = device;
        Engine::Clock::UseSystemClock();
        PopupTest::TearDown();
    }
    // Marks the first `count` puzzles in the event's own order; `count` must not exceed the nine
    // there are. The Save() puts the marks on disk, so a later PlayerPrefs::Reload() does not lose
    // them.
    void Solve(int count) const {
        for (int i = 0; i < count; ++i)
            PlayerPrefs::SetInt(EventPopup::SolvedKey(event, event.puzzles[static_cast<size_t>(i)]), 1);
        PlayerPrefs::Save();
    }
    EventPopup* OpenEvent() { return Open<EventPopup>(PopupTypes::EventPopup); }
    bool Claimable(const EventPopup* popup) const { return popup->ClaimButton->interactable(); }
    // Runs frames until the state is reached, 30 at the most, because navigation may take several;
    // false when it never arrives.
    bool Reached(Kestrim::Pazzim::UI::MainScreensStates state) {
        for (int i = 0; i < 30 && stage.navigation->CurrentState != state; ++i)
            Frames(1);
        return stage.navigation->CurrentState == state;
    }
};

TEST_F(EventPopupsTest, SolvedPiecesAreGoneAndTheRewardWaitsForAllNine) {
    Solve(4);
    EventPopup* popup = OpenEvent();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Solved(), 4);
    // Pieces 0 to 3 belong to the solved puzzles and are hidden; 4 to 8 still cover the picture.
    for (int i = 0; i < EventPopup::PieceCount; ++i)
        EXPECT_EQ(popup->pieces[static_cast<size_t>(i)]->gameObject()->activeSelf(), i >= 4) << i;
    EXPECT_EQ(popup->progressBar.label->text(), "4/9");
    EXPECT_EQ(popup->titleField->text(), event.title);
    EXPECT_FALSE(Claimable(popup));
    EXPECT_EQ(PlayerPrefs::GetString("CurrentEvent"), event.date);
    EXPECT_EQ(analytics.Last("event_enter")["progress"], "4");
    // The event of 2027 ends with its 365th day: 296 days, 12 hours from now.
    EXPECT_EQ(popup->timer->text(), EventPopup::FormatTime(296 * 86400.0 + 12 * 3600));
    // 3725 = 1 * 3600 + 2 * 60 + 5. Minutes and seconds are padded to two digits, hours are not.
    EXPECT_EQ(EventPopup::FormatTime(3725), "1h 02m 05s");
    EXPECT_EQ(EventPopup::FormatTime(59), "0h 00m 59s");
}

TEST_F(EventPopupsTest, TheRewardIsPaidOncePerEventTitle) {
    // The manager has to exist before the claim for the completed event to be counted in its
    // progress.
    auto* achievements = Engine::GameObject::Create("AchievementsManager")
                             ->AddComponent<Kestrim::Pazzim::Core::Managers::AchievementsManager>();
    achievements->Initialize();
    Solve(9);
    EventPopup* popup = OpenEvent();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Claimable(popup));
    TapOn(popup->ClaimButton->gameObject());
    // The second tap comes while the first claim is still under way and must not pay again.
    TapOn(popup->ClaimButton->gameObject());
    EXPECT_FALSE(Claimable(popup)) << "not while its coins fly";
    // A crash during the flight: nothing of the claim reached the disk, so it can be claimed again.
    PlayerPrefs::Reload();
    // The reload dropped what was only in memory, so a claim mark found here would mean it was
    // saved ahead of its coins.
    EXPECT_FALSE(CoinFlows::IsEventRewardClaimed(event.title));
    UntilCoinsArrived();
    EXPECT_EQ(Coins(), event.reward);
    PlayerPrefs::Reload(); // the mark and the coins, written together
    EXPECT_EQ(PlayerPrefs::GetInt(event.title + "_claimed"), 1);
    EXPECT_EQ(Coins(), event.reward);
    EXPECT_EQ(analytics.Last("event_reward")["event_date"], event.date);
    for (const auto& a : achievements->GetAchievements())
        if (a->achievementType == Kestrim::Pazzim::Models::AchievementType::CompleteNEvents) {
            // One completed event, although the button was tapped twice.
            EXPECT_EQ(a->progress, 1);
        }
    EXPECT_FALSE(Claimable(popup));
    popup->CancelAndClose();
    Frames(2);

    // Shown again: claimed, for good.
    popup = OpenEvent();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(Claimable(popup));
    // Calls the action directly, past the disabled button, so the claim itself has to refuse a
    // second payment.
    popup->FindAction("Claim")();
    UntilCoinsArrived();
    EXPECT_EQ(Coins(), event.reward);
    EXPECT_EQ(popup->claimLabel->text(), "Completed");
}

TEST_F(EventPopupsTest, APieceOpensItsPuzzleAndPlayStartsIt) {
    // Only puzzle 0 is solved, so piece 2, tapped below, is still there.
    Solve(1);
    EventPopup* popup = OpenEvent();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->informer->activeSelf());
    TapOn(popup->pieces[2]->gameObject());
    EXPECT_FALSE(popup->informer->activeSelf());
    // The dismissal of the informer is stored, not just its view hidden.
    EXPECT_EQ(PlayerPrefs::GetInt(EventPopup::InformerAppliedKey), 1);
    Frames(10);
    // Looks through the manager's popups by type, whichever of them is on top; null when the tap
    // opened none.
    auto* play = [&]() -> PlayEventPopup* {
        for (auto* p : stage.popups->CachedPopups())
            if (auto* typed = dynamic_cast<PlayEventPopup*>(p)) return typed;
        return nullptr;
    }();
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(play->puzzle);
    const auto& picked = event.puzzles[2];
    // The uid joins date and id: id 7 of the date 2027-01-30 gives "event_2027-01-30_7".
    EXPECT_EQ(play->puzzle->uid, "event_" + event.date + "_" + std::to_string(picked.id));
    // An event puzzle has its preset as the single difficulty.
    EXPECT_EQ(play->puzzle->difficulties, std::vector<std::string>{picked.preset});
    EXPECT_EQ(play->title->text(), event.title);
    EXPECT_EQ(play->buttonText->text(), "PLAY");
    EXPECT_EQ(Kestrim::Pazzim::Core::Managers::PuzzlesManager::instance()->CurrentEventPuzzle(),
              play->puzzle);

    TapOn(play->buttonText->gameObject());
    Frames(2);
    EXPECT_EQ(PlayerPrefs::GetString("CurrentEventPuzzle"), play->puzzle->uid);
    EXPECT_FALSE(Kestrim::Pazzim::UI::Screens::LoadingScreen::NextLevel);
    EXPECT_TRUE(Kestrim::Pazzim::UI::Screens::PuzzlesPacksScreenFlags::ReturnFromEvent);
    EXPECT_FALSE(stage.popups->HasActivePopups()) << "the event popup and this one go";
    EXPECT_TRUE(Reached(Kestrim::Pazzim::UI::MainScreensStates::LoadingScreenState));
}

TEST_F(EventPopupsTest, OfflineThePuzzleStartsOnlyWithItsPictureCached) {
    Kestrim::Pazzim::UI::Harness::EnsureImageLoader();
    Engine::Device::Profile().internetReachability = Engine::NetworkReachability::NotReachable;
    auto model = std::make_shared<Kestrim::Pazzim::Models::PuzzleItemModel>(event.puzzles[0].id);
    model->SetEventIdentity(event.date);
    model->difficulties = {event.puzzles[0].preset};
    // The model and the title are set in the configure step, which runs before Show().
    auto* play = Open<PlayEventPopup>(PopupTypes::PlayEventPopup, [model](auto* popup) {
        popup->SetModel(model)->SetData("event", std::string("Year of Stars"));
    });
    ASSERT_NE(play, nullptr);
    play->FindAction("Play")();
    Frames(2);
    EXPECT_TRUE(stage.popups->IsPopupAdded(PopupTypes::BadConnectionPopup));
    // The top popup is the connection notice; closing it must leave the play popup beneath open
    // for the second attempt.
    stage.popups->Peek()->CancelAndClose();
    EXPECT_EQ(answers, (std::vector<std::string>{"custom:no connection"}));
    EXPECT_TRUE(stage.popups->IsPopupAdded(PopupTypes::PlayEventPopup));

    // The picture in the disk cache (from an earlier download): the puzzle starts.
    const std::string url = Kestrim::Pazzim::Support::UrlGenerator::GetImageUrl(*model, false);
    // The network is back just for the download that fills the cache.
    Engine::Device::Profile().internetReachability =
        Engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    auto* images = Kestrim::Pazzim::Core::Managers::ImageLoader::instance();
    bool loaded = false;
    images->LoadImageAsync(url, true, nullptr,
                           [&](Engine::TexturePtr tex, bool, int) { loaded = tex != nullptr; });
    // Waits for both the callback and the cache, for up to 600 frames; the callback writes to the
    // local `loaded`.
    for (int i = 0; i < 600 && !(loaded && images->IsLoaded(url)); ++i)
        Frames(1);
    ASSERT_TRUE(images->IsLoaded(url));
    // Offline again, so the cached picture is the one thing that differs from the refused attempt.
    Engine::Device::Profile().internetReachability = Engine::NetworkReachability::NotReachable;
    play->FindAction("Play")();
    EXPECT_TRUE(Reached(Kestrim::Pazzim::UI::MainScreensStates::LoadingScreenState));
}

TEST_F(EventPopupsTest, WithoutARunningEventThePopupClosesItself) {
    // SetUp() needed a running event, so the clock moves out of it only now, before the popup
    // opens.
    Engine::Clock::SetNow({2031, 1, 1, 12, 0, 0});
    // Open() returns the top popup, and none is left once this one has closed itself.
    EXPECT_EQ(OpenEvent(), nullptr);
    EXPECT_EQ(answers, (std::vector<std::string>{"cancel", "close"}));
    EXPECT_FALSE(stage.popups->HasActivePopups());
    EXPECT_FALSE(stage.popups->backgroundImage->gameObject()->activeSelf()) << "no dimming left behind";
}

} // namespace
