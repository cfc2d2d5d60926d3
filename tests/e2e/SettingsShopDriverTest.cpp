// The settings, language, rating and shop popups in the real program, started as a player starts
// it and driven through the top bar and start-up's rating prompt: what a player does and sees, and
// what is stored across a restart.
#include "support/DriverScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {
using nlohmann::json;

// Each test here begins on a fresh folder, where the program would otherwise open on the consent
// view, and no script in this file has a step that taps it away.
const std::string kArgs = "--accept-consent";
// Ends in a slash so that a row's name can follow directly: kSettings + "MusicRow/Switch" is a
// full locator. It is spliced into JSON text, so it must hold nothing that needs escaping.
const std::string kSettings = "//SettingsPopup/Panel/Scroller/Content/";

// A player who last left the game on the packs screen (which shows the settings button), with
// the rating prompt out of the way unless `ratingDue`.
void PackPlayer(const TestSupport::TempFolder& data, bool ratingDue = false) {
    // Must run before the program starts, since it replaces the whole prefs.json. A CounterRate of
    // 3 is also what the rating test finds stored once the player has answered, so writing it here
    // stands for a player who was already asked.
    TestSupport::TempFolder::Write(
        data.File("prefs.json"),
        ratingDue ? R"({"ints": {"exit_from_main_screen": 1}, "floats": {"RateUpTimer": 300}})"
                  : R"({"ints": {"exit_from_main_screen": 1, "CounterRate": 3}})");
}

// The parameters of the events of that name that reached the primary analytics service, as its
// local implementation wrote them (every value a text).
std::vector<json> Events(const TestSupport::TempFolder& data, const std::string& name) {
    // If the log does not exist the stream yields no lines and the result is empty, so callers
    // check the size before they index.
    std::ifstream in(data.File("analytics/primary.jsonl"));
    std::vector<json> events;
    for (std::string line; std::getline(in, line);) {
        // With exceptions switched off, a broken line parses to a discarded value, which is not an
        // object and is skipped below.
        const json e = json::parse(line, nullptr, false);
        // The parameters are a JSON text inside the record's "json" field, hence the second parse.
        // Their values stay texts, so the tests compare with "150" and not 150.
        if (e.is_object() && e.value("event", "") == name)
            events.push_back(json::parse(e.value("json", "{}"), nullptr, false));
    }
    return events;
}

// Waits for the packs screen to settle, opens the settings through the top bar's button, and waits
// for the popup's opening motion to end; uses the ids from `from` to `from` + 4.
std::string OpenSettings(int from) {
    // Each call takes one id from the function's own copy of `from`. OpenSettings(1) thus spends
    // ids 1 to 5, and the scripts below number their own commands from 10 to stay clear of them.
    const auto line = [&from](const std::string& body) {
        return R"({"id":)" + std::to_string(from++) + "," + body + "}\n";
    };
    // The music row's switch stands for the whole popup: once it is active the content exists. The
    // 900 frames allow for the program's start, the 120 only for the popup.
    return line(R"("cmd":"wait_for","locator":"//LevelsPacksScreenState","state":"active","frames":900)") +
           line(R"("cmd":"step","frames":30)") +
           line(R"("cmd":"tap","at":"//TopPanelPhone/Right/SettingsButton")") +
           line(R"("cmd":"wait_for","locator":")" + kSettings +
                R"(MusicRow/Switch","state":"active","frames":120)") +
           line(R"("cmd":"step","frames":30)");
}
} // namespace

// Two runs share one folder. The first changes the settings and reads the relabelled texts; the
// second can know of the changes only through what the first one stored.
TEST(SettingsDriver, TheSoundSwitchesAndTheLanguageStayAcrossARestartAndRussianRelabelsTheOpenScreen) {
    TestSupport::TempFolder data;
    PackPlayer(data);
    auto a = TestSupport::RunDriverScript(OpenSettings(1) + R"({"id":10,"cmd":"tap","at":")" + kSettings +
                                              R"(MusicRow/Switch"}
{"id":11,"cmd":"tap","at":")" + kSettings + R"(SoundsRow/Switch"}
{"id":12,"cmd":"tap","at":")" + kSettings + R"(LanguageRow"}
{"id":13,"cmd":"wait_for","locator":"//SelectLanguagePopup/Panel/TileList/4_5","state":"active","frames":60}
{"id":14,"cmd":"step","frames":30}
{"id":15,"cmd":"tap","at":"//SelectLanguagePopup/Panel/TileList/4_5"}
{"id":16,"cmd":"step","frames":10}
{"id":17,"cmd":"find","locator":"//LevelsPacksScreenState/TabBar/Tabs/MainTab/Label"}
{"id":18,"cmd":"find","locator":"//LevelsPacksScreenState/PlayPulse/PlayButton/Level"}
{"id":19,"cmd":"find","locator":")" + kSettings +
                                              R"(MusicRow/State"}
{"id":20,"cmd":"quit"}
)",
                                          kArgs, data.Path());
    // The answer to quit is the last one, so its presence shows that the earlier commands were
    // reached. The test stops here otherwise, as the checks below would read answers that never
    // came.
    ASSERT_EQ(a.count(20), 1u) << "the session ran to its end";
    // Ids 1 and 4 are OpenSettings' waits for the packs screen and the popup. The tap on the
    // language row, 12, is covered by 13, which needs the language popup to appear.
    for (int id : {1, 4, 10, 11, 13, 15})
        EXPECT_TRUE(a[id]["ok"].get<bool>()) << a[id].dump();
    // These labels belong to a screen and a popup that were open before the language was picked,
    // so Russian here means they were rewritten in place.
    EXPECT_EQ(a[17]["result"]["text"], "Пазлы");
    EXPECT_EQ(a[18]["result"]["text"], "УРОВЕНЬ 1") << "the screen's own texts are written again";
    EXPECT_EQ(a[19]["result"]["text"], "Выкл.");
    // The log keeps the order of the taps, so the index tells which change is meant. An event lost
    // or sent twice would make the count differ from three.
    const auto changes = Events(data, "settings");
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0]["action"], "music_off");
    EXPECT_EQ(changes[1]["action"], "sounds_off");
    EXPECT_EQ(changes[2]["action"], "change_language");

    // The next start: the language and both switches as the player left them.
    auto b =
        TestSupport::RunDriverScript(OpenSettings(1) + R"({"id":10,"cmd":"find","locator":")" + kSettings +
                                         R"(MusicRow/State"}
{"id":11,"cmd":"find","locator":")" + kSettings +
                                         R"(SoundsRow/Switch/Off"}
{"id":12,"cmd":"prefs"}
{"id":13,"cmd":"quit"}
)",
                                     kArgs, data.Path());
    ASSERT_EQ(b.count(13), 1u);
    // One text proves two things: it is Russian, so the language was kept, and it reads "off", so
    // the music switch was kept too.
    EXPECT_EQ(b[10]["result"]["text"], "Выкл.");
    EXPECT_TRUE(b[11]["result"]["active"].get<bool>()) << "the sounds switch shows its off side";
    // Tile 4_5 was tapped in the first run, and 4 is the number stored for it. Both switches are
    // stored as 0 when off.
    const json& ints = b[12]["result"]["ints"];
    EXPECT_EQ(ints["musicOnOff"], 0);
    EXPECT_EQ(ints["sfxOnOff"], 0);
    EXPECT_EQ(ints["SelectedLanguage"], 4);
}

// No settings are opened here: the prompt comes by itself after the start, because PackPlayer is
// called with ratingDue.
TEST(SettingsDriver, TheRatingPromptTakesFiveStarsAndAsksNoMore) {
    TestSupport::TempFolder data;
    PackPlayer(data, true);
    // The slots count from zero, so a drag from Slot0 to Slot4 covers five stars and the event
    // below reports "5". The 40 frames after it let the star grow before its rectangle is read.
    auto a = TestSupport::RunDriverScript(
        R"({"id":1,"cmd":"wait_for","locator":"//RateUpGamePopup/Panel/RateButton","state":"active","frames":900}
{"id":2,"cmd":"step","frames":40}
{"id":3,"cmd":"drag","from":"//RateUpGamePopup/Panel/Stars/Slot0","to":"//RateUpGamePopup/Panel/Stars/Slot4"}
{"id":4,"cmd":"step","frames":40}
{"id":5,"cmd":"find","locator":"//RateUpGamePopup/Panel/Stars/Slot4/Star"}
{"id":6,"cmd":"tap","at":"//RateUpGamePopup/Panel/RateButton"}
{"id":7,"cmd":"wait_for","locator":"//RateUpGamePopup","state":"gone","frames":30}
{"id":8,"cmd":"prefs"}
{"id":9,"cmd":"quit"}
)",
        kArgs, data.Path());
    ASSERT_EQ(a.count(9), 1u);
    EXPECT_TRUE(a[1]["ok"].get<bool>()) << "the prompt came: " << a[1].dump();
    EXPECT_TRUE(a[7]["ok"].get<bool>()) << a[7].dump();
    const auto& star = a[5]["result"]["canvasRect"];
    EXPECT_GT(star[2].get<float>(), 100) << "the fifth star has grown: " << a[5].dump();
    // The same value PackPlayer writes to keep the prompt away.
    EXPECT_EQ(a[8]["result"]["ints"]["CounterRate"], 3) << "no further prompts";
    const auto rated = Events(data, "rate_us");
    ASSERT_EQ(rated.size(), 1u);
    EXPECT_EQ(rated[0]["rate_result"], "5");
}

// The balance, the label in the top bar and the analytics event must all tell of the same grant.
TEST(ShopDriver, ACoinsButtonOpensTheShopAndAWatchedAdvertGrantsItsCoins) {
    TestSupport::TempFolder data;
    PackPlayer(data);
    const std::string row = "//ShopPopup/Panel/Scroller/Content/product_coins_video";
    // The script waits for a rewarded advert before it opens the shop, so that the row's button
    // can offer one. The 120 frames after the tap leave time for the advert to end and the coins
    // to be paid before the balance is read.
    auto a = TestSupport::RunDriverScript(
        R"({"id":1,"cmd":"wait_for","locator":"//LevelsPacksScreenState","state":"active","frames":900}
{"id":2,"cmd":"ad_wait","until":"rewarded_ready","frames":1200}
{"id":3,"cmd":"tap","at":"//TopPanelPhone/Left/CoinsPlate","frames":1}
{"id":4,"cmd":"wait_for","locator":")" +
            row + R"(/Button","state":"active","frames":120}
{"id":5,"cmd":"step","frames":30}
{"id":6,"cmd":"find","locator":")" +
            row + R"(/Button/Label"}
{"id":7,"cmd":"tap","at":")" +
            row + R"(/Button"}
{"id":8,"cmd":"step","frames":120}
{"id":9,"cmd":"coins"}
{"id":10,"cmd":"find","locator":"//TopPanelPhone/Left/CoinsPlate/CoinsLabel"}
{"id":11,"cmd":"quit"}
)",
        kArgs + " --ads-instant", data.Path());
    ASSERT_EQ(a.count(11), 1u);
    EXPECT_TRUE(a[2]["ok"].get<bool>()) << a[2].dump();
    EXPECT_TRUE(a[4]["ok"].get<bool>()) << a[4].dump();
    EXPECT_EQ(a[6]["result"]["text"], "WATCH");
    // PackPlayer stores no coins, so the balance is the grant alone: 150 here, in the label and in
    // the event's value.
    EXPECT_EQ(a[9]["result"]["coins"], 150);
    EXPECT_EQ(a[10]["result"]["text"], "150");
    const auto paid = Events(data, "soft_currency");
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0]["category"], "store");
    EXPECT_EQ(paid[0]["value"], "150");
}

// The name is sent three times: empty, as three spaces, and as a real one. Only the last may lead
// on to the standings.
TEST(AskNameDriver, TheFirstTournamentVisitAsksForANameRefusesABlankOneThenShowsTheStandings) {
    TestSupport::TempFolder data;
    PackPlayer(data);
    // The local tournament is set running before the button is tapped, so that there is one to
    // register for.
    auto a = TestSupport::RunDriverScript(
        R"({"id":1,"cmd":"wait_for","locator":"//LevelsPacksScreenState","state":"active","frames":900}
{"id":2,"cmd":"tournament_local","status":"running","players":12,"place":4}
{"id":3,"cmd":"step","frames":30}
{"id":4,"cmd":"tap","at":"//TopPanelPhone/Right/TournamentsButton"}
{"id":5,"cmd":"wait_for","locator":"//AskNamePopup/Panel/Input","state":"active","frames":60}
{"id":6,"cmd":"step","frames":30}
{"id":7,"cmd":"tap","at":"//AskNamePopup/Panel/ChangeButton"}
{"id":8,"cmd":"tap","at":"//AskNamePopup/Panel/Input"}
{"id":9,"cmd":"text","text":"   "}
{"id":10,"cmd":"tap","at":"//AskNamePopup/Panel/ChangeButton"}
{"id":11,"cmd":"find","locator":"//AskNamePopup"}
{"id":12,"cmd":"tap","at":"//AskNamePopup/Panel/Input"}
{"id":13,"cmd":"text","text":"Quilter"}
{"id":14,"cmd":"tap","at":"//AskNamePopup/Panel/ChangeButton"}
{"id":15,"cmd":"wait_for","locator":"//TournamentsPopup","state":"active","frames":120}
{"id":16,"cmd":"wait_for","locator":"//AskNamePopup","state":"gone","frames":10}
{"id":17,"cmd":"prefs"}
{"id":18,"cmd":"quit"}
)",
        kArgs, data.Path());
    ASSERT_EQ(a.count(18), 1u);
    EXPECT_EQ(a[2]["result"]["state"], "RUNNING") << a[2].dump();
    EXPECT_TRUE(a[5]["ok"].get<bool>()) << "the entry point asks for a name first: " << a[5].dump();
    // This one look comes after both refused attempts, so it would fail if either of them had
    // closed the popup.
    EXPECT_TRUE(a[11]["result"]["active"].get<bool>()) << "an empty or blank name is refused";
    EXPECT_TRUE(a[15]["ok"].get<bool>()) << a[15].dump();
    EXPECT_TRUE(a[16]["ok"].get<bool>()) << "closed after the service answered: " << a[16].dump();
    EXPECT_EQ(a[17]["result"]["ints"]["TournamentJoined"], 1);
    const auto asked = Events(data, "pop_up");
    // Other popups may log a pop_up event as well, so the test looks for the one it needs and
    // checks neither count nor order.
    const bool askedForName = std::any_of(asked.begin(), asked.end(), [](const json& e) {
        return e.value("pop_up_id", "") == "ask_name" &&
               e.value("show_reason", "") == "tournament_registration";
    });
    EXPECT_TRUE(askedForName);
}
