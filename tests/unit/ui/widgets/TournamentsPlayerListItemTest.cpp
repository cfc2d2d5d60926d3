// The tournament row with its shipped template: cup or place, the player's own row, the reward of
// the place with its kind, and the promotion and relegation arrows per league.
#include "ui/widgets/tournaments/TournamentsPlayerListItem.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "support/FakeTournamentService.h"
#include "support/TempFolder.h"
#include "support/UiFixture.h"

namespace {
using Kestrim::Pazzim::UI::ListItems::TournamentsPlayerListItem;
using Tamrook::Tournaments::TournamentsManager;

// Builds rows from the phone template against made-up standings. Standings has to run before Row,
// since Row takes its player from what the manager last parsed.
class TournamentRow : public GameUiTest {
protected:
    TestSupport::TempFolder folder{true};
    TournamentsManager* tournaments = nullptr;
    Engine::GameObject* canvas = nullptr;

    void SetUp() override {
        GameUiTest::SetUp();
        Engine::PlayerPrefs::Reload();
        Engine::AssetBundle::LoadFromFile("ui_shared");
        canvas = MakeCanvas();
        tournaments = Engine::GameObject::Create("Tournaments")->AddComponent<TournamentsManager>();
    }
    // Ten players, "p1" first; the player is "p<own>".
    void Standings(const std::string& league, int own) {
        std::vector<std::pair<std::string, int>> scores;
        // Scores fall from 99 for p1 to 90 for p10, so a player's number is also the place, and
        // place 4 shows a score of 96.
        for (int i = 1; i <= 10; ++i)
            scores.emplace_back("p" + std::to_string(i), 100 - i);
        auto record = TestSupport::FakeTournamentService::Record("running", scores);
        record["league"] = league;
        tournaments->ParseTournamentData(record);
        // The stored user ID decides which row counts as the player's own.
        Engine::PlayerPrefs::SetString(TournamentsManager::TournamentsUIDKey, "p" + std::to_string(own));
    }
    // Returns null when the template or its component is missing, so that callers can assert on
    // it. The place counts from 1 and has to be within the ten players, as it indexes the list
    // without a check.
    TournamentsPlayerListItem* Row(int place) {
        const auto t = Engine::Resources::LoadTemplate(TournamentsPlayerListItem::PhoneTemplate);
        Engine::GameObject* row = t ? t->Instantiate(canvas) : nullptr;
        auto* item = row ? row->GetComponent<TournamentsPlayerListItem>() : nullptr;
        if (!item) return nullptr;
        item->SetModel(tournaments->GetPlayers(true)[place - 1], place);
        row->SetActive(true);
        Frames(1);
        return item;
    }
    // Looks at the object's own active flag and not at its parents'. A part that is not wired up
    // counts as not shown.
    static bool Shown(const Engine::Component* c) { return c && c->gameObject()->activeSelf(); }
};

TEST_F(TournamentRow, PlacesCupsRewardsAndTheOwnRow) {
    Standings("silver", 4);
    struct Case {
        int place;
        bool cup;
        const char* reward; // null: none shown
    };
    // Covers the three cup places, the player's own row at 4 and an ordinary one at 9. Place 3
    // pays hints instead of coins, so its text names the kind.
    const Case cases[] = {
        {1, true, "500"}, {2, true, "300"}, {3, true, "2 hints"}, {4, false, nullptr}, {9, false, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        TournamentsPlayerListItem* row = Row(c.place);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Shown(row->cupIcon.get()), c.cup);
        EXPECT_EQ(Shown(row->playerPlace.get()), !c.cup);
        EXPECT_EQ(row->playerPlace->text(), std::to_string(c.place));
        EXPECT_EQ(row->playerScore->text(), std::to_string(100 - c.place));
        EXPECT_EQ(Shown(row->reward.get()), c.reward != nullptr);
        if (c.reward) {
            EXPECT_EQ(row->reward->text(), c.reward);
        }
        const bool own = c.place == 4;
        // The own row swaps the name for "You" as well as the background, so place 4 never shows
        // "Name p4".
        EXPECT_EQ(row->playerName->text(), own ? "You" : "Name p" + std::to_string(c.place));
        EXPECT_EQ(row->bg->sprite, own ? row->bgMy : row->bgOthers);
    }
    for (int place = 1; place <= 3; ++place) {
        TournamentsPlayerListItem* row = Row(place);
        // Ordered by place, so place 1 looks up index 0, the gold cup.
        const Engine::SpritePtr cups[] = {row->cupGold, row->cupSilver, row->cupBronze};
        EXPECT_EQ(row->cupIcon->sprite, cups[place - 1]) << place;
    }
}

TEST_F(TournamentRow, ArrowsShowWhoMovesUpOrDownALeague) {
    // league_up 3, league_down 8 (the double's settings).
    struct Case {
        const char* league;
        int place;
        int arrow; // 1 up, -1 down, 0 none
    };
    // Places up to 3 rise and places after 8 fall, so 3 and 4 and then 8 and 9 test both edges in
    // silver. Bronze can rise but place 9 does not fall from it, and gold shows no arrow even at
    // places 1 and 10.
    const Case cases[] = {{"silver", 1, 1},    {"silver", 3, 1},   {"silver", 4, 0}, {"silver", 8, 0},
                          {"silver", 9, -1},   {"silver", 10, -1}, {"bronze", 3, 1}, {"bronze", 9, 0},
                          {"beginners", 2, 1}, {"gold", 1, 0},     {"gold", 10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.league) + " " + std::to_string(c.place));
        Standings(c.league, 1);
        TournamentsPlayerListItem* row = Row(c.place);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Shown(row->arrowState.get()), c.arrow != 0);
        // The sprite is checked only when an arrow is expected, since a hidden one may hold either
        // picture.
        if (c.arrow != 0) {
            EXPECT_EQ(row->arrowState->sprite, c.arrow > 0 ? row->arrowStateUp : row->arrowStateDown);
        }
    }
}

TEST_F(TournamentRow, ARowWithoutAPlayerHidesItself) {
    Standings("silver", 1);
    TournamentsPlayerListItem* row = Row(1);
    ASSERT_NE(row, nullptr);
    // Row has just switched the object on, so it is SetModel with a null player that turns it off
    // again.
    row->SetModel(nullptr, 0);
    EXPECT_FALSE(row->gameObject()->activeSelf());
}

} // namespace
