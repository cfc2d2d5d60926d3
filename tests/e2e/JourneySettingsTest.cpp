// Journey: a player changes the settings. The real program headless under the driver, pictures and
// the remote configuration from the loopback content server, the player acting only through taps
// and the back key: every language in turn relabels the packs screen, the top bar and the open
// popups; the gameplay screen is relabelled under its own settings popup; sound switched off stays
// off (stored and shown) when the game is started again on the same data folder.
#include "support/JourneyContent.h"
#include "support/JourneyGame.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <utility>
#include <vector>

namespace {
using nlohmann::json;
using TestSupport::JourneyGame;
using TestSupport::TempFolder;

const std::string kSettings = "//SettingsPopup/Panel/";
const std::string kRows = kSettings + "Scroller/Content/";
const std::string kLanguages = "//SelectLanguagePopup/Panel/";
const std::string kTabs = "//LevelsPacksScreenState/TabBar/Tabs/";

// The string table of each language, in the language popup's order.
std::vector<json> StringTables() {
    const std::string dir = std::string(QUILTRA_BINARY_DIR) + "/data/Resources/Strings/";
    const json list = json::parse(std::ifstream(dir + "languages.json"), nullptr, false);
    std::vector<json> tables;
    for (const std::string code : list.value("languages", json::array()))
        tables.push_back(json::parse(std::ifstream(dir + code + ".json"), nullptr, false));
    return tables;
}

// The language popup's row of language `i`.
std::string Row(int i) {
    return kLanguages + "TileList/" + std::to_string(i) + "_" + std::to_string(i + 1);
}

// Labels a player reads, each with the key of the string table it shows.
using Labels = std::vector<std::pair<std::string, std::string>>;
const Labels kPacksScreen = {{kTabs + "MainTab/Label", "key_puzzles_category_main"},
                             {kTabs + "CatalogTab/Label", "key_categories"},
                             {kTabs + "ShopTab/Label", "key_shop"}};
const Labels kSettingsPopup = {
    {kSettings + "Title", "key_settings"},           {kRows + "MusicRow/Caption", "key_music"},
    {kRows + "SoundsRow/Caption", "key_sounds"},     {kRows + "MusicRow/State", "key_on"},
    {kRows + "LanguageRow/Caption", "key_language"}, {kRows + "LanguageRow/Current", "language"},
    {kRows + "RateUs/Label", "key_rate_us"},         {kRows + "PrivacyPolicy/Label", "key_privacy_policy"}};
const Labels kLanguagePopup = {{kLanguages + "Title", "key_select_language"}};

void ExpectLabels(JourneyGame& game, const json& table, const Labels& labels) {
    for (const auto& [locator, key] : labels)
        EXPECT_EQ(game.Text(locator), table.value(key, "<no " + key + ">"))
            << locator << " in " << table.value("language", "?");
}

std::vector<std::string> SettingsActions(const TempFolder& user) {
    std::ifstream in(user.File("analytics/primary.jsonl"));
    std::vector<std::string> actions;
    for (std::string line; std::getline(in, line);) {
        const json e = json::parse(line, nullptr, false);
        if (e.is_object() && e.value("event", "") == "settings")
            actions.push_back(json::parse(e.value("json", "{}"), nullptr, false).value("action", ""));
    }
    return actions;
}

class SettingsJourney : public ::testing::Test {
protected:
    void SetUp() override {
        // A player four levels in who last left the game on the packs screen, rating prompt done.
        TempFolder::Write(user.File("prefs.json"), R"({"ints": {"exit_from_main_screen": 1,
            "CounterRate": 3, "CurrentMaxMainLevel": 3, "CurrentMainLevel": 3}})");
        ASSERT_EQ(tables.size(), 6u) << "six languages in the data folder";
        std::set<std::string> titles;
        for (const json& t : tables)
            titles.insert(t.value("key_settings", ""));
        ASSERT_EQ(titles.size(), tables.size()) << "each language writes the settings title its own way";
    }
    std::string Args() const { return "--accept-consent --ads-instant --ad-load-delay 0 " + content.Args(); }

    const std::vector<json> tables = StringTables();
    TestSupport::JourneyContent content{json{{"HintPrice", 80}}};
    TempFolder user;
};

TEST_F(SettingsJourney, EveryLanguageRelabelsWhatIsOpenAndSoundOffSurvivesARestart) {
    constexpr int kGerman = 1, kRussian = 4;
    {
        JourneyGame game(user.Path(), Args());
        ASSERT_TRUE(game.WaitFor("//LevelsPacksScreenState", "active", 900));
        game.Result("ad_wait", {{"until", "remote_config"}, {"frames", 600}});
        game.Step(30);
        game.Tap("//TopPanelPhone/Right/SettingsButton", 40);
        ASSERT_TRUE(game.Shown(kRows + "LanguageRow"));
        ExpectLabels(game, tables[0], kSettingsPopup);
        game.Tap(kRows + "LanguageRow", 40);
        ASSERT_TRUE(game.Shown(Row(0) + "/Selected")) << "the language in use is marked";

        // From the bottom of the list up: each choice relabels everything open at once.
        int previous = 0;
        for (int lang = static_cast<int>(tables.size()) - 1; lang >= 0; --lang) {
            game.Tap(Row(lang), 10);
            ExpectLabels(game, tables[lang], kPacksScreen);
            ExpectLabels(game, tables[lang], kSettingsPopup);
            ExpectLabels(game, tables[lang], kLanguagePopup);
            EXPECT_TRUE(game.Shown(Row(lang) + "/Selected")) << lang;
            EXPECT_FALSE(game.Shown(Row(previous) + "/Selected")) << "the mark moved from " << previous;
            EXPECT_EQ(game.Text(Row(lang) + "/Title"), tables[lang].value("language", ""))
                << "each row in its own language";
            previous = lang;
        }

        // German for good; sound off; both popups closed by their close buttons.
        game.Tap(Row(kGerman), 10);
        game.Tap(kLanguages + "Close");
        EXPECT_TRUE(game.WaitFor("//SelectLanguagePopup", "gone", 30));
        game.Tap(kRows + "SoundsRow/Switch");
        EXPECT_EQ(game.Text(kRows + "SoundsRow/State"), tables[kGerman].value("key_off", ""));
        game.Tap(kSettings + "Close");
        EXPECT_TRUE(game.WaitFor("//SettingsPopup", "gone", 30));
        EXPECT_EQ(game.Prefs()["ints"]["sfxOnOff"], 0) << "stored as soon as it is switched";

        // The next level, in German; its own settings popup switches it to Russian.
        game.Tap("//PlayPulse/PlayButton", 0);
        EXPECT_TRUE(game.Gameplay("playing", 900).value("started", false));
        const std::string level = "//GameplayScreenState/MainUI/LevelLabel";
        EXPECT_EQ(game.Text(level), tables[kGerman].value("key_level", "") + " 4");
        game.Tap("//GameplayScreenState/Buttons/BtnSettings", 40);
        EXPECT_EQ(game.Text(kRows + "SoundsRow/State"), tables[kGerman].value("key_off", ""));
        game.Tap(kRows + "LanguageRow", 40);
        game.Tap(Row(kRussian), 10);
        EXPECT_EQ(game.Text(level), tables[kRussian].value("key_level", "") + " 4");
        ExpectLabels(game, tables[kRussian], kSettingsPopup);
        game.Tap(kLanguages + "Close");
        game.Tap(kSettings + "Close");

        // The back key leaves the level for the packs screen, which speaks Russian too.
        game.Back(0);
        ASSERT_TRUE(game.WaitFor("//LevelsPacksScreenState", "active", 300));
        game.Step(30);
        ExpectLabels(game, tables[kRussian], kPacksScreen);
    }
    const std::vector<std::string> changes = SettingsActions(user);
    EXPECT_EQ(std::count(changes.begin(), changes.end(), "change_language"), 8);
    EXPECT_EQ(std::count(changes.begin(), changes.end(), "sounds_off"), 1);

    // The next start on the same data folder: Russian, sound off on the switch and in the store.
    JourneyGame game(user.Path(), Args());
    ASSERT_TRUE(game.WaitFor("//LevelsPacksScreenState", "active", 900));
    game.Step(30);
    ExpectLabels(game, tables[kRussian], kPacksScreen);
    game.Tap("//TopPanelPhone/Right/SettingsButton", 40);
    ExpectLabels(game, tables[kRussian], kSettingsPopup);
    EXPECT_EQ(game.Text(kRows + "SoundsRow/State"), tables[kRussian].value("key_off", ""));
    EXPECT_TRUE(game.Shown(kRows + "SoundsRow/Switch/Off")) << "the switch shows its off side";
    const json prefs = game.Prefs();
    EXPECT_EQ(prefs["ints"]["sfxOnOff"], 0);
    EXPECT_EQ(prefs["ints"]["musicOnOff"], 1);
    EXPECT_EQ(prefs["ints"]["SelectedLanguage"], kRussian);
    EXPECT_EQ(prefs["ints"]["HintPrice"], 80) << "the served remote configuration was taken";
}

} // namespace
