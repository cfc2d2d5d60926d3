// The tournament popups of the shipped templates, fed by the in-game tournament service or by a
// test double: the pinned copies of the player's row as the list scrolls, the dividers of each
// league, a record with missing fields, a late refresh, and the finish popup's reward paid once.
#include "player/economy/CoinFlows.h"
#include "player/tournaments/LocalTournamentService.h"
#include "player/tournaments/TournamentCommands.h"
#include "support/FakeTournamentService.h"
#include "support/PopupFixture.h"
#include "ui/popups/tournaments/TournamentFinishPopup.h"
#include "ui/popups/tournaments/TournamentsPopup.h"

namespace {
using Kestrim::Pazzim::UI::PopupTypes;
using Kestrim::Pazzim::UI::Popups::TournamentFinishPopup;
using Kestrim::Pazzim::UI::Popups::TournamentsPopup;
using nlohmann::ordered_json;
using Tamrook::Tournaments::LocalTournamentService;
using Tamrook::Tournaments::TournamentsManager;

// Feeds the standings popup and the finish popup with tournament records made in memory and checks
// the rows, dividers, pinned rows and payouts that result. Use builds a record from status,
// league, group size and place and installs it as the local service, which has to happen before
// the popup opens. Tests that need a late or failing answer then put another service into
// TournamentsManager. The tablet fixture reuses all of this and changes just the root that is
// built, through Tablet.
class TournamentPopupsTest : public PopupTest {
protected:
    virtual bool Tablet() const { return false; }
    // Tablet is called here and not in a constructor, where a derived class's override would not
    // take effect yet.
    void SetUp() override {
        PopupTest::SetUp();
        Build(Tablet());
    }
    // Only makes the record and installs nothing, so a test can also hand it to a service double.
    static ordered_json Record(const char* status, const char* league, int players, int place) {
        LocalTournamentService::Group group;
        group.status = status;
        group.league = league;
        group.players = players;
        group.place = place;
        return LocalTournamentService::MakeRecord(group);
    }
    // The returned service lets a test ask afterwards whether the reward was claimed.
    static LocalTournamentService& Use(const char* status, const char* league, int players, int place) {
        return Tamrook::Tournaments::UseLocalTournament(Record(status, league, players, place));
    }
    TournamentsPopup* OpenStandings() { return Open<TournamentsPopup>(PopupTypes::TournamentsPopup); }
    // The list scrolled to a normalized position (1 the top, 0 the bottom), a few frames later.
    void ScrollTo(TournamentsPopup* popup, float y) {
        popup->scroll->SetVerticalNormalizedPosition(y);
        // Stops any movement left in the list, so it stays at the position just set while the
        // frames run.
        popup->scroll->StopMovement();
        Frames(3);
    }
    // Names the live children in list order, dividers included as "League". Rows already marked
    // for destruction stay in the list until the frame ends, so without the filter a rebuild would
    // count old and new rows together.
    static std::vector<std::string> Rows(const TournamentsPopup* popup) {
        std::vector<std::string> rows;
        const Engine::GameObject* list = popup->tileList.get();
        for (int i = 0; i < list->childCount(); ++i)
            if (const Engine::GameObject* row = list->GetChild(i);
                row->activeSelf() && !row->destroyRequested())
                rows.push_back(row->name());
        return rows;
    }
};

// The pinned copy appears on the side where the player's own row lies: with the list at the top,
// place 15 of 30 is further down and the lower copy shows; at the bottom it is the upper one.
TEST_F(TournamentPopupsTest, PinnedRowsShowWhileThePlayersRowIsOutOfView) {
    Use("running", "silver", 30, 15);
    TournamentsPopup* popup = OpenStandings();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->curUser);
    struct Case {
        const char* where;
        float position;
        bool up, down;
    };
    for (const Case& c : {Case{"the player's row in the middle", -1, false, false},
                          Case{"the top", 1, false, true}, Case{"the bottom", 0, true, false}}) {
        SCOPED_TRACE(c.where);
        // A negative position means no scrolling, so the first case checks the place where the
        // popup itself opened the list.
        if (c.position >= 0) ScrollTo(popup, c.position);
        Frames(2);
        EXPECT_EQ(popup->currentUserUp->gameObject()->activeSelf(), c.up);
        EXPECT_EQ(popup->currentUserDown->gameObject()->activeSelf(), c.down);
    }
    EXPECT_EQ(popup->currentUserUp->Position(), 15);
    EXPECT_EQ(popup->currentUserUp->playerName->text(), "You");
}

TEST_F(TournamentPopupsTest, DividersFollowTheLeaguesRules) {
    struct Case {
        const char* league;
        std::vector<int> after; // places followed by a divider
        // One entry per divider in list order, matching the places in after: true for promotion,
        // false for relegation.
        std::vector<bool> up;
    };
    // Promotion after place 3 (not in gold), relegation from place 8 (10 in gold; none for beginners
    // and bronze).
    const Case cases[] = {{"silver", {3, 8}, {true, false}},
                          {"bronze", {3}, {true}},
                          {"beginners", {3}, {true}},
                          {"gold", {10}, {false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.league);
        Use("running", c.league, 12, 5);
        TournamentsPopup* popup = OpenStandings();
        ASSERT_NE(popup, nullptr);
        Frames(2); // the refresh, which builds the rows again
        const auto rows = Rows(popup);
        std::vector<int> after;
        // Subtracting the dividers found so far turns a list index into a place. In silver the
        // dividers sit at indexes 3 and 9, which gives 3 - 0 = 3 and 9 - 1 = 8.
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == "League") after.push_back(static_cast<int>(i - after.size()));
        EXPECT_EQ(after, c.after);
        // The sizes must agree before the loop below indexes both lists.
        ASSERT_EQ(popup->tournamentsLeagueChildren.size(), c.up.size());
        for (size_t i = 0; i < c.up.size(); ++i)
            EXPECT_EQ(popup->tournamentsLeagueChildren[i]->isUp, c.up[i]);
        EXPECT_EQ(popup->dividersAdded, static_cast<int>(c.up.size()));
        popup->CancelAndClose();
        // Lets the closed popup go before the next league's one opens.
        Frames(2);
    }
}

TEST_F(TournamentPopupsTest, ARecordWithMissingFieldsShowsWhatItHas) {
    // No league, no settings, no time; a user without a name or a score, and the player.
    Tamrook::Tournaments::UseLocalTournament(
        {{"status", "running"},
         {"users",
          {{"someone", ordered_json::object()}, {LocalTournamentService::LocalPlayerUid, {{"score", 4}}}}}});
    TournamentsPopup* popup = OpenStandings();
    ASSERT_NE(popup, nullptr);
    Frames(2);
    // Row names count from 0, and with no league given no divider stands between them.
    EXPECT_EQ(Rows(popup), (std::vector<std::string>{"player_0", "player_1"}));
    EXPECT_EQ(popup->dividersAdded, 0);
    EXPECT_EQ(popup->league->league->text(), "League");
    // The player's score of 4 ranks first, so index 1 is the user without a name, whose label must
    // be empty.
    EXPECT_EQ(popup->tournamentsPlayersChildren[1]->playerName->text(), "");
    // The finish popup of such a record: a place, no reward.
    popup->CancelAndClose();
    Frames(2);
    auto* finish = Open<TournamentFinishPopup>(PopupTypes::TournamentFinishPopup);
    ASSERT_NE(finish, nullptr);
    EXPECT_FALSE(finish->HasReward());
    EXPECT_EQ(finish->place->text(), "1 place");
    EXPECT_TRUE(finish->noReward->activeSelf());
}

// A service whose get requests wait until the test answers them.
class HeldService : public TestSupport::FakeTournamentService {
public:
    // Requests in the order they were made; the test answers one by calling it.
    std::vector<Tamrook::Tournaments::ServiceCallback> held;
    // While hold is off the request goes to the base double as usual. While it is on, the callback
    // is stored and the call returns with no answer given.
    void GetTournament(const std::string& uid, Tamrook::Tournaments::ServiceCallback done) override {
        if (!hold) return FakeTournamentService::GetTournament(uid, std::move(done));
        held.push_back(std::move(done));
    }
    // Has to be set before the popup opens, because opening sends the refresh at once.
    bool hold = false;
};

TEST_F(TournamentPopupsTest, ARefreshThatAnswersAfterTheCloseChangesNothing) {
    // The popup first shows this record of 10 players. The service set below serves just the
    // refresh, which would bring 20.
    Use("running", "silver", 10, 4);
    auto held = std::make_shared<HeldService>();
    held->record = Record("running", "silver", 20, 4); // a bigger group: rows built from it would show
    held->hold = true;
    TournamentsManager::instance()->SetService(held);
    TournamentsPopup* popup = OpenStandings();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(held->held.size(), 1u) << "the refresh asked";
    // The reference turns false once the popup is destroyed, where the raw pointer would dangle.
    const Engine::Ref<TournamentsPopup> closed(popup);
    const auto rowsBefore = popup->tournamentsPlayersChildren.size();
    popup->CancelAndClose();
    // The answer arrives in the gap between closing and destruction, when the popup object still
    // exists but must no longer rebuild its rows.
    held->held.front()(true, held->record);
    ASSERT_TRUE(closed) << "still there until the frame ends";
    EXPECT_EQ(closed->tournamentsPlayersChildren.size(), rowsBefore);
    EXPECT_EQ(rowsBefore, 10u);
    Frames(2);
    EXPECT_FALSE(closed);
}

TEST_F(TournamentPopupsTest, TheFinishRewardIsPaidOnceWhenItsCoinsArrive) {
    Use("finished", "gold", 12, 1);
    auto* popup = Open<TournamentFinishPopup>(PopupTypes::TournamentFinishPopup);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->HasReward());
    EXPECT_EQ(popup->reward->text(), "500");
    TapOn(popup->getRewardBtn->gameObject());
    // The second tap comes while the first reward is still on its way; a second payout would make
    // 1000 coins and a second "close".
    TapOn(popup->getRewardBtn->gameObject());
    EXPECT_TRUE(Kestrim::Pazzim::Core::Managers::CoinFlows::PendingTournamentReward())
        << "kept until the coins arrive";
    UntilCoinsArrived();
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("tournaments_gold"), 1);
    EXPECT_FALSE(Kestrim::Pazzim::Core::Managers::CoinFlows::PendingTournamentReward());
    EXPECT_EQ(answers, (std::vector<std::string>{"close"}));
    EXPECT_EQ(analytics.Last("tournament_reward")["value"], "500");
    EXPECT_EQ(analytics.Last("tournament_finish")["place"], "1");
}

// A place without a reward still has to be claimed, so the tap must reach the service even though
// no coins follow.
TEST_F(TournamentPopupsTest, OutsideTheRewardsTheButtonSaysOkAndStillClaims) {
    auto& service = Use("finished", "silver", 12, 9);
    auto* popup = Open<TournamentFinishPopup>(PopupTypes::TournamentFinishPopup);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->noReward->activeSelf());
    EXPECT_FALSE(popup->rewardPlate->activeSelf());
    EXPECT_EQ(popup->getRewardBtnLabel->text(), "OK");
    TapOn(popup->getRewardBtn->gameObject());
    Frames(2);
    EXPECT_TRUE(service.Claimed());
    EXPECT_EQ(analytics.Last("tournament_finish")["place"], "9");
    EXPECT_EQ(answers, (std::vector<std::string>{"close"}));
    EXPECT_EQ(Coins(), 0);
}

TEST_F(TournamentPopupsTest, AFailedClaimLeavesThePopupOpenForAnotherTry) {
    Use("finished", "silver", 12, 2);
    auto failing = std::make_shared<TestSupport::FakeTournamentService>();
    failing->record = Record("finished", "silver", 12, 2);
    failing->failure = "error: no connection";
    auto* popup = Open<TournamentFinishPopup>(PopupTypes::TournamentFinishPopup);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->reward->text(), "3 hints");
    // Swapped in after the popup has opened with the working service, so it is the claim that
    // fails and not the opening.
    TournamentsManager::instance()->SetService(failing);
    TapOn(popup->getRewardBtn->gameObject());
    Frames(2);
    EXPECT_TRUE(stage.popups->IsPopupAdded(PopupTypes::TournamentFinishPopup));
    // For another try the button must work again and the preloader must be gone; no "close" answer
    // may have been sent.
    EXPECT_TRUE(popup->getRewardBtn->interactable());
    EXPECT_FALSE(stage.popups->IsGamePreloaderShowing());
    EXPECT_TRUE(answers.empty());
}

// Deriving from the fixture does not repeat its tests: GoogleTest runs just those declared with
// this class's name.
class TournamentTabletPopupsTest : public TournamentPopupsTest {
protected:
    bool Tablet() const override { return true; }
};

TEST_F(TournamentTabletPopupsTest, TheTabletStandingsUseTheTabletRows) {
    Use("running", "silver", 12, 5);
    // OpenStandings asks for the phone type, so the tablet type is opened directly.
    auto* popup = Open<TournamentsPopup>(PopupTypes::TournamentsTabletPopup);
    ASSERT_NE(popup, nullptr);
    Frames(2);
    ASSERT_EQ(popup->tournamentsPlayersChildren.size(), 12u);
    EXPECT_EQ(popup->dividersAdded, 2);
    // The row width is what tells the tablet row template from the phone one here.
    EXPECT_GT(popup->tournamentsPlayersChildren.front()->transform().rect().width, 900);
}

} // namespace
