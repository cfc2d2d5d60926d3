/*
 * Drives the tournament manager against three sources: the shipped service that is not connected,
 * a scripted fake, and records parsed directly. A request passes checks on the feature switch, the
 * puzzle count or the player id before it reaches the service. A fetched record then becomes the
 * source for state, standings, rewards and the remaining time. Switch, puzzle count, player id and
 * time left live in the preferences, so tests set or delete those keys before calling the manager.
 * Request progress is a static flag, shared by all managers.
 */
#include "player/tournaments/TournamentsManager.h"

#include "common/Constants.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/AnalyticsRecorder.h"
#include "support/EngineFixture.h"
#include "support/FakeTournamentService.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using Engine::PlayerPrefs;
using Kestrim::Pazzim::Constants;
using nlohmann::ordered_json;
using Tamrook::Tournaments::TournamentsManager;
using Tamrook::Tournaments::TournamentsState;
using Tamrook::Tournaments::UnconnectedTournamentService;

namespace {

class TournamentsTest : public GameTest {
protected:
    TestSupport::TempFolder folder{true};
    TestSupport::LogCapture log;
    TestSupport::AnalyticsRecorder analytics;
    TournamentsManager* manager = nullptr;
    std::shared_ptr<TestSupport::FakeTournamentService> fake =
        std::make_shared<TestSupport::FakeTournamentService>();
    // The device profile is global. It is copied when the fixture is built and put back in
    // TearDown, so a test may switch the network off without affecting later ones.
    Engine::DeviceProfile device = Engine::Device::Profile();

    void SetUp() override {
        GameTest::SetUp();
        analytics.Install();
        manager = Engine::GameObject::Create("TournamentsManager")->AddComponent<TournamentsManager>();
    }
    void TearDown() override {
        Engine::Device::Profile() = device;
        GameTest::TearDown();
    }
    // A fetch needs both values: the switch turned on and enough finished puzzles. One puzzle is
    // too few and two are enough, so the default of 5 is well clear of the limit.
    static void Enable(int finished = 5) {
        PlayerPrefs::SetInt(Constants::TournamentsEnabled, 1);
        PlayerPrefs::SetInt(Constants::PuzzleComplete, finished);
    }
    // Runs one operation; the answers it got (each a success flag and its data).
    std::vector<std::pair<bool, ordered_json>>
    Run(const std::function<void(Tamrook::Tournaments::ServiceCallback)>& op) {
        std::vector<std::pair<bool, ordered_json>> answers;
        op([&answers](bool ok, const ordered_json& data) { answers.emplace_back(ok, data); });
        return answers;
    }
};

TEST_F(TournamentsTest, ShippedServiceFailsAtOnceWithFixedTexts) {
    const std::string notConnected = UnconnectedTournamentService::NotConnectedText;
    struct Case {
        const char* name;
        bool enabled;
        int finished;
        bool registered;
        std::function<void(TournamentsManager&, Tamrook::Tournaments::ServiceCallback)> op;
        std::string text;
    };
    auto get = [](TournamentsManager& m, auto cb) { m.GetTournament(cb); };
    auto join = [](TournamentsManager& m, auto cb) { m.JoinTournament(cb); };
    auto claim = [](TournamentsManager& m, auto cb) { m.ClaimRewards(cb); };
    auto rename = [](TournamentsManager& m, auto cb) { m.ChangeName(cb, "Quilter"); };
    auto debug = [](TournamentsManager& m, auto cb) { m.StartTournamentDebug(60, cb); };
    // The texts show the order of the checks. A fetch looks at the switch and the puzzle count
    // first, then at the id. Joining, claiming and the debug start need an id before they reach
    // the service, while a name change reaches it without one.
    const std::vector<Case> cases = {
        {"get, switched off", false, 5, true, get, "error: low level or disabled"},
        {"get, 1 of 2 puzzles", true, 1, true, get, "error: low level or disabled"},
        {"get, not registered", true, 2, false, get, "error: uuid is null"},
        {"get, registered", true, 2, true, get, notConnected},
        {"join, not registered", true, 5, false, join, "error: uuid is null"},
        {"join, registered", true, 5, true, join, notConnected},
        {"claim, not registered", true, 5, false, claim, "error: uuid is null"},
        {"claim, registered", true, 5, true, claim, notConnected},
        {"change name, not registered", true, 5, false, rename, notConnected},
        {"change name, registered", true, 5, true, rename, notConnected},
        {"debug start, not registered", true, 5, false, debug, "error: uuid is null"},
    };
    for (const Case& c : cases) {
        PlayerPrefs::SetInt(Constants::TournamentsEnabled, c.enabled ? 1 : 0);
        PlayerPrefs::SetInt(Constants::PuzzleComplete, c.finished);
        // The key is set or deleted in each round, because an id left by the previous case would
        // turn "not registered" into "registered".
        if (c.registered)
            PlayerPrefs::SetString(TournamentsManager::TournamentsUIDKey, "someone");
        else
            PlayerPrefs::DeleteKey(TournamentsManager::TournamentsUIDKey);
        const auto answers = Run([&](auto cb) { c.op(*manager, cb); });
        // The list is read as soon as the call returns, so one entry means that the answer came
        // within the call and was not repeated.
        ASSERT_EQ(answers.size(), 1u) << c.name << ": answered at once, once";
        EXPECT_FALSE(answers[0].first) << c.name;
        EXPECT_EQ(answers[0].second, c.text) << c.name;
        EXPECT_EQ(manager->GetCurrentState(), TournamentsState::NONE) << c.name;
        EXPECT_FALSE(TournamentsManager::ProcessingRequest) << c.name;
        // With no record held and no stored time left, the text reads as finished, not as empty.
        EXPECT_EQ(manager->GetTimeString(), "FINISHED") << c.name;
    }
    manager->TryJoinTournament(); // after a win: a refresh that fails quietly
    EXPECT_EQ(manager->GetCurrentState(), TournamentsState::NONE);
    EXPECT_FALSE(PlayerPrefs::HasKey(TournamentsManager::TimeLeftKey));
}

TEST_F(TournamentsTest, AGetWhileASignInIsInFlightIsNotAnswered) {
    Enable();
    manager->SetService(fake);
    // The sign-in stays open until FinishSignIn is called, which gives the test a moment in which
    // other requests can arrive.
    fake->holdSignIn = true;
    fake->record = TestSupport::FakeTournamentService::Record("running", {{"player-1", 4}}, 90500);
    auto first = Run([&](auto cb) { manager->GetTournament(cb); });
    EXPECT_TRUE(TournamentsManager::ProcessingRequest);
    EXPECT_EQ(manager->GetTimeString(), "LOADING");
    std::vector<std::pair<bool, ordered_json>> answers;
    manager->GetTournament([&](bool ok, const ordered_json& d) { answers.emplace_back(ok, d); });
    manager->GetTournament([&](bool ok, const ordered_json& d) { answers.emplace_back(ok, d); });
    EXPECT_TRUE(answers.empty());
    // The two extra fetches start no sign-in of their own, so the service has seen a single
    // request.
    EXPECT_EQ(fake->requests, (std::vector<std::string>{"signIn"}));

    manager->GetTournament([&](bool ok, const ordered_json& d) { answers.emplace_back(ok, d); });
    fake->FinishSignIn(true);
    EXPECT_FALSE(TournamentsManager::ProcessingRequest);
    EXPECT_EQ(PlayerPrefs::GetString(TournamentsManager::TournamentsUIDKey), "player-1");
    // A successful sign-in stores the id and goes straight on to the fetch, without another call
    // from the test.
    EXPECT_EQ(fake->requests, (std::vector<std::string>{"signIn", "get"}));
    EXPECT_TRUE(answers.empty()) << "only the request that started the sign-in is answered";
    EXPECT_EQ(manager->GetCurrentState(), TournamentsState::RUNNING);
    // The record gives 90500 milliseconds, which is stored as 90.5 seconds. The text rounds up to
    // 91 seconds, so it reads 0:01:31.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(TournamentsManager::TimeLeftKey), 90.5f);
    EXPECT_EQ(manager->GetTimeString(), "0:01:31");

    // A failed sign-in answers with the null-uuid text.
    PlayerPrefs::DeleteKey(TournamentsManager::TournamentsUIDKey);
    // With the id deleted, a fetch has to sign in again, and this time it is the request that
    // started the sign-in and so gets the answer.
    manager->GetTournament([&](bool ok, const ordered_json& d) { answers.emplace_back(ok, d); });
    fake->FinishSignIn(false);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].second, "error: uuid is null");
}

TEST_F(TournamentsTest, StandingsPlaceScoreAndReward) {
    // Parsing a record directly fills the manager without a service. Players b and me tie at 9
    // with b listed first, which decides who gets place 1.
    manager->ParseTournamentData(
        TestSupport::FakeTournamentService::Record("finished", {{"a", 5}, {"b", 9}, {"me", 9}, {"d", 2}}));
    const auto sorted = manager->GetPlayers(true);
    std::vector<std::string> order;
    for (const auto& p : sorted)
        order.push_back(p->uid + "=" + std::to_string(p->score));
    EXPECT_EQ(order, (std::vector<std::string>{"b=9", "me=9", "a=5", "d=2"}))
        << "ties keep the record's order";
    EXPECT_EQ(manager->GetPlayers(false).front()->uid, "a");
    EXPECT_EQ(manager->GetPlayers(false).front()->name, "Name a");

    struct Case {
        const char* uid;
        int place, score;
        std::vector<std::pair<std::string, int>> reward; // empty: none
    };
    // Rewards are picked by place, so the two tied players get different ones: 500 coins for place
    // 1, and 300 coins with a hint for place 2. Place 4 is past the three rewards and gets none.
    // An id that is not in the record gives place 0, score 0 and no current user.
    const Case cases[] = {{"b", 1, 9, {{"coins", 500}}},
                          {"me", 2, 9, {{"coins", 300}, {"hints", 1}}},
                          {"a", 3, 5, {{"hints", 2}}},
                          {"d", 4, 2, {}}, // more places than rewards
                          {"stranger", 0, 0, {}}};
    for (const Case& c : cases) {
        // The stored id is looked up on each call, so changing it is enough to see the same
        // standings as another player.
        PlayerPrefs::SetString(TournamentsManager::TournamentsUIDKey, c.uid);
        EXPECT_EQ(manager->GetPosition(), c.place) << c.uid;
        EXPECT_EQ(manager->GetScore(), c.score) << c.uid;
        EXPECT_EQ(manager->GetCurrentUser() != nullptr, c.place > 0) << c.uid;
        const auto reward = manager->GetRewards();
        ASSERT_EQ(reward.has_value(), !c.reward.empty()) << c.uid;
        using Pairs = std::vector<std::pair<std::string, int>>;
        if (reward) {
            EXPECT_EQ(Pairs(reward->begin(), reward->end()), c.reward) << c.uid;
        }
    }
    // Clearing must leave nothing behind: an empty player list, and no reward even for an id that
    // is still stored.
    manager->ClearTournaments();
    EXPECT_TRUE(manager->GetPlayers(true).empty());
    EXPECT_FALSE(manager->GetRewards());
}

TEST_F(TournamentsTest, StateFollowsTheLastRecordAndTheNetwork) {
    struct Case {
        const char* status;
        TournamentsState state;
        bool timeLeft;
    };
    // A running record is the one kind that keeps a time left. The unknown status "cancelled" is
    // accepted as a record but gives the state NONE.
    const Case cases[] = {{"running", TournamentsState::RUNNING, true},
                          {"finished", TournamentsState::FINISHED, false},
                          {"waiting", TournamentsState::WAITING, false},
                          {"cancelled", TournamentsState::NONE, false}};
    for (const Case& c : cases) {
        // A leftover time is planted first, so a missing key afterwards proves that parsing
        // removed it and not that it was never there.
        PlayerPrefs::SetFloat(TournamentsManager::TimeLeftKey, 12);
        manager->ParseTournamentData(
            TestSupport::FakeTournamentService::Record(c.status, {{"a", 1}}, 7200000));
        EXPECT_EQ(manager->GetCurrentState(), c.state) << c.status;
        EXPECT_EQ(PlayerPrefs::HasKey(TournamentsManager::TimeLeftKey), c.timeLeft) << c.status;
    }
    // 7200000 milliseconds are 7200 seconds, shown as 2:00:00.
    manager->ParseTournamentData(TestSupport::FakeTournamentService::Record("running", {{"a", 1}}, 7200000));
    EXPECT_EQ(manager->GetTimeString(), "2:00:00");
    // The network is checked when the state is asked for, so a held record stops counting as soon
    // as the device goes offline.
    Engine::Device::Profile().internetReachability = Engine::NetworkReachability::NotReachable;
    EXPECT_EQ(manager->GetCurrentState(), TournamentsState::NONE) << "a record is held, but no network";
}

TEST_F(TournamentsTest, RecordsThatCannotBeReadKeepThePreviousOne) {
    // A good record comes first, so that RUNNING after each bad one can only mean this record was
    // kept.
    manager->ParseTournamentData(TestSupport::FakeTournamentService::Record("running", {{"a", 1}}));
    // Each entry breaks at a different depth: the whole record, the status, a player's score and a
    // reward amount. One wrong type rejects the entire record and logs a single error.
    for (const ordered_json& bad : {ordered_json("a text"), ordered_json{{"status", 3}},
                                    ordered_json{{"users", {{"x", {{"score", "many"}}}}}},
                                    ordered_json{{"settings", {{"rewards", {{{"coins", "lots"}}}}}}}}) {
        log.errors.clear();
        manager->ParseTournamentData(bad);
        EXPECT_EQ(manager->GetCurrentState(), TournamentsState::RUNNING) << bad.dump();
        EXPECT_EQ(log.errors.size(), 1u) << bad.dump();
    }
    // Nulls are skipped, wherever they are; text is read as it is.
    ordered_json record = TestSupport::FakeTournamentService::Record("finished", {{"a", 1}});
    // Three entries become two rewards, since the null one is skipped. The null hints inside the
    // last entry do not spoil its 5 coins.
    record["settings"]["rewards"] =
        ordered_json::parse(R"([null, {"coins": 10}, {"hints": null, "coins": 5}])");
    // A name that begins with the word null is ordinary text and must survive, unlike the real
    // null values set on the next lines.
    record["users"]["a"]["name"] = "null, the player";
    record["users"]["b"] = nullptr;
    record["league"] = nullptr;
    manager->ParseTournamentData(record);
    ASSERT_TRUE(manager->GetCurrentTournament());
    EXPECT_EQ(manager->GetCurrentTournament()->settings.rewards.size(), 2u);
    EXPECT_EQ(manager->GetCurrentTournament()->users.size(), 1u);
    EXPECT_EQ(manager->GetPlayers(false)[0]->name, "null, the player");
    EXPECT_EQ(manager->GetCurrentTournament()->league, "");
    // An empty object counts as a valid answer that there is no tournament, so it drops the held
    // record where an unreadable one would keep it.
    manager->ParseTournamentData(ordered_json::object());
    EXPECT_FALSE(manager->GetCurrentTournament());
}

TEST_F(TournamentsTest, TryJoinTournamentJoinsAWaitingOneElseRefreshes) {
    Enable();
    PlayerPrefs::SetString(TournamentsManager::TournamentsUIDKey, "player-1");
    manager->SetService(fake);
    // The held record is waiting while the service already has a running one, so the change of
    // state below has to come from the fetch that follows the join.
    manager->ParseTournamentData(TestSupport::FakeTournamentService::Record("waiting", {}));
    fake->record = TestSupport::FakeTournamentService::Record("running", {{"player-1", 0}});
    manager->TryJoinTournament();
    EXPECT_EQ(fake->requests, (std::vector<std::string>{"join", "get"}));
    EXPECT_EQ(manager->GetCurrentState(), TournamentsState::RUNNING);
    const auto joined = analytics.Last("join_tournament");
    EXPECT_EQ(joined["tournament_id"], "t-1");
    EXPECT_EQ(joined["league"], "silver");

    analytics.Clear();
    fake->requests.clear();
    // The record is now running, so the same call is a plain refresh: no join request and no join
    // event.
    manager->TryJoinTournament();
    EXPECT_EQ(fake->requests, (std::vector<std::string>{"get"}));
    EXPECT_TRUE(analytics.Last("join_tournament").is_null());

    // The waiting record makes the call try a join, which is now refused. The old record is not
    // brought back, so the state ends as NONE and not WAITING.
    fake->failure = "error: refused";
    manager->ParseTournamentData(TestSupport::FakeTournamentService::Record("waiting", {}));
    manager->TryJoinTournament();
    EXPECT_EQ(manager->GetCurrentState(), TournamentsState::NONE) << "emptied, and the join failed";
}

// Formatting is a static function of the seconds alone, so this test needs no fixture, manager or
// preferences.
TEST(TournamentsFormat, RemainingTimeTexts) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Part seconds round up, so 0.4 reads as one second and not as zero. Hours take two digits
    // only behind a day count: 18189 seconds is 5:03:09, but with two days added it is 2d
    // 05:03:09. Exactly 86400 seconds already counts as a day.
    for (const Case& c :
         {Case{86400 + 3661, "1d 01:01:01"}, Case{3599, "0:59:59"}, Case{2 * 86400 + 18189, "2d 05:03:09"},
          Case{18189, "5:03:09"}, Case{86400, "1d 00:00:00"}, Case{0.4, "0:00:01"}})
        EXPECT_EQ(TournamentsManager::FormatTime(c.seconds), c.text) << c.seconds;
}

} // namespace
