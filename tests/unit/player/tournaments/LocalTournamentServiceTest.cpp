// The in-game tournament service the driver and the tour plug in: the groups it makes put the
// player where asked, and it answers join, claim and name changes as a connected service would.
#include "player/tournaments/LocalTournamentService.h"

#include "engine/prefs/PlayerPrefs.h"
#include "player/tournaments/TournamentCommands.h"
#include "player/tournaments/TournamentsManager.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using Tamrook::Tournaments::LocalTournamentService;
using Tamrook::Tournaments::TournamentsManager;
using Tamrook::Tournaments::TournamentsState;

namespace {

// Tests here go through the shared manager instance and install a local service in it, so the same
// calls the game makes are answered without a network.
class LocalTournamentTest : public GameTest {
protected:
    TestSupport::TempFolder folder{true};
};

TEST_F(LocalTournamentTest, GroupsPutThePlayerAtTheAskedPlace) {
    struct Case {
        const char* status;
        int players, place;
        TournamentsState state;
    };
    // The cases cover a place in the middle, the first, the last and a group of one. Place 20 of
    // 20 would expose a place counted from zero.
    for (const Case& c : {Case{"running", 15, 5, TournamentsState::RUNNING},
                          Case{"finished", 12, 1, TournamentsState::FINISHED},
                          Case{"finished", 20, 20, TournamentsState::FINISHED},
                          Case{"waiting", 1, 1, TournamentsState::WAITING}}) {
        SCOPED_TRACE(std::string(c.status) + " " + std::to_string(c.place) + "/" + std::to_string(c.players));
        LocalTournamentService::Group group;
        group.status = c.status;
        group.players = c.players;
        group.place = c.place;
        // Installing a service also makes its record current, so state and place can be read
        // without a separate fetch. Each round must fully replace the record of the round before.
        Tamrook::Tournaments::UseLocalTournament(LocalTournamentService::MakeRecord(group));
        const TournamentsManager* manager = TournamentsManager::instance();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->GetCurrentState(), c.state);
        EXPECT_EQ(manager->GetPosition(), c.place);
        const auto players = manager->GetPlayers(true);
        ASSERT_EQ(static_cast<int>(players.size()), c.players);
        for (size_t i = 1; i < players.size(); ++i)
            EXPECT_GT(players[i - 1]->score, players[i]->score) << "no ties: places are unambiguous";
        // A group of one has just one possible order, so the comparison is left out for it.
        if (c.players > 2) {
            EXPECT_NE(manager->GetPlayers(false).front()->uid, players.front()->uid)
                << "the map is not in order";
        }
    }
}

TEST_F(LocalTournamentTest, AnswersJoinClaimAndNameChanges) {
    LocalTournamentService::Group group;
    group.status = "waiting";
    auto& service = Tamrook::Tournaments::UseLocalTournament(LocalTournamentService::MakeRecord(group));
    TournamentsManager* manager = TournamentsManager::instance();
    std::vector<std::string> answers;
    // A success is noted as "ok" and a failure by its text. The data of a failure must be a JSON
    // string, because the conversion throws on anything else.
    auto record = [&answers](bool ok, const nlohmann::ordered_json& data) {
        answers.push_back(ok ? "ok" : data.get<std::string>());
    };
    // The tournament is still waiting, so this claim is refused and gives the first of the five
    // answers.
    manager->ClaimRewards(record);
    manager->TryJoinTournament();
    EXPECT_EQ(manager->GetCurrentState(), TournamentsState::RUNNING);
    manager->ChangeName(record, "Ada");
    // The empty name is refused and the fetch that follows must still bring back "Ada".
    manager->ChangeName(record, "");
    manager->GetTournament(nullptr);
    EXPECT_EQ(manager->GetCurrentUser()->name, "Ada");

    // The joined record is copied with just its status changed, so the player is still in it and
    // can claim. The new service has its own claimed mark: the first claim sets it and the second
    // is refused.
    nlohmann::ordered_json finished = service.Record();
    finished["status"] = "finished";
    auto& ended = Tamrook::Tournaments::UseLocalTournament(finished);
    manager->ClaimRewards(record);
    manager->ClaimRewards(record);
    EXPECT_TRUE(ended.Claimed());
    // Five answers are expected, one for each call that was given the recorder. Joining and
    // fetching were not given it and add nothing.
    EXPECT_EQ(answers, (std::vector<std::string>{LocalTournamentService::NotFinishedText, "ok",
                                                 "error: the name is empty", "ok",
                                                 LocalTournamentService::AlreadyClaimedText}));
}

} // namespace
