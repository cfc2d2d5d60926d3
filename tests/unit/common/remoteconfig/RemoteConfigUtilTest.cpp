/*
 * Checks how a fetched remote configuration is turned into stored settings and A/B groups. Config
 * writes a document to a file, fetches and activates it, and the result goes to CacheParams or
 * ApplyABGroup. CacheParams converts known keys into preferences and puts larger texts into the
 * file cache; ApplyABGroup compares the stored group text with the document and reports what was
 * added or removed. Many tests feed bad input and check what is kept, how many errors are logged
 * and whether the file on disk has changed.
 */
#include "common/remoteconfig/RemoteConfigUtil.h"
#include "common/Constants.h"
#include "common/filecache/KestrimFileCacheModule.h"
#include "common/remoteconfig/HttpRemoteConfig.h"
#include "common/thirdparty/ThirdPartyFlags.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/LogCapture.h"
#include "support/MainThreadPump.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using Engine::PlayerPrefs;
using Kestrim::Pazzim::Constants;
using Kestrim::Pazzim::RemoteConfigUtil;
using Tamrook::ThirdParty::HttpRemoteConfig;

namespace {

class RemoteConfigUtilTest : public ::testing::Test {
protected:
    TestSupport::TempFolder folder{true};
    TestSupport::LogCapture log;
    // A reference into the log capture, so it has to be declared after it. Clearing it clears the
    // capture itself, which the loops below use to count afresh for each case.
    std::vector<std::string>& errors = log.errors;

    void SetUp() override {
        PlayerPrefs::Reload();
        // The flag is static and would otherwise carry a true over from an earlier test.
        Tamrook::ThirdParty::ThirdPartyFlags::NEED_RELOAD_DATA_AFTER_RC_RECEIVED = false;
    }
    void TearDown() override { PlayerPrefs::Reload(); }

    // A fetched and activated configuration holding `document`.
    std::unique_ptr<HttpRemoteConfig> Config(const std::string& document) {
        const std::string path = folder.File("remote_config.json");
        TestSupport::TempFolder::Write(path, document);
        auto config = std::make_unique<HttpRemoteConfig>("file://" + path);
        bool fetched = false, activated = false;
        config->FetchAsync(0, [&] { fetched = true; });
        EXPECT_TRUE(TestSupport::PumpUntil([&] { return fetched; }));
        config->ActivateAsync([&](bool) { activated = true; });
        EXPECT_TRUE(TestSupport::PumpUntil([&] { return activated; }));
        return config;
    }
};

TEST_F(RemoteConfigUtilTest, WithoutAFetchEveryReaderSeesTheDefaults) {
    // Nothing is stored yet, so each read falls back to the default handed in with it.
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::HintPrice, Constants::HintPriceDef), 100);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::LevelsPackPrice, Constants::PackDefPrice), 1000);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::LevelRewardEasy, Constants::LevelRewardEasyDef), 40);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::LevelRewardNormal, Constants::LevelRewardNormalDef), 50);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::LevelRewardHard, Constants::LevelRewardHardDef), 70);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::TournamentsEnabled, Constants::TournamentsEnabledDefault), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::TournamentsMinLevel, Constants::TournamentsMinLevelDefault), 2);
    EXPECT_STREQ(Constants::ABGroup, "ab_group");
    EXPECT_STREQ(Constants::ThermsUrl, Constants::PolicyUrl);
}

TEST_F(RemoteConfigUtilTest, CacheParamsStoresEveryKnownKeyWithItsConversion) {
    // The document mixes forms on purpose: numbers and flags come both as JSON values and as
    // texts, and one key is unknown. LevelsData is an object, while Events is a text that holds
    // JSON.
    auto config = Config(R"({
        "HintPrice": "150", "InterstitialInterval": 4, "InterstitialOnStartPuzzle": "3",
        "TournamentsMinLevel": "3.9", "TournamentsEnabled": "true", "HintPictureEnabled": true,
        "HintFirstForCoins": "false", "LevelCompleteNewFlow": 0,
        "LevelRewards": "45;55;75", "Events": "{\"events\":[]}", "LevelsData": {"packs": [1, 2]},
        "SomethingElse": "ignored"})");
    RemoteConfigUtil::CacheParams(*config, false);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::HintPrice), 150);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::InterstitialInterval), 4);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::InterstitialOnStartPuzzle), 3);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::TournamentsMinLevel), 3) << "truncated towards zero";
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::TournamentsEnabled), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::HintPictureEnabled), 1);
    // Read with 1 as the fallback, so the 0 must have been stored and can't come from a missing
    // key. The next line does the same.
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::HintFirstForCoins, 1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::LevelCompleteNewFlow, 1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::LevelRewardEasy), 45);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::LevelRewardNormal), 55);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::LevelRewardHard), 75);
    EXPECT_FALSE(PlayerPrefs::HasKey("SomethingElse"));
    // The reward text is split into the three level keys and isn't kept as a whole.
    EXPECT_FALSE(PlayerPrefs::HasKey(Constants::LevelRewards));
    std::optional<std::string> events, levels;
    Tamrook::Cache::KestrimFileCacheModule::LoadFromLocalCache(Constants::Events, events);
    Tamrook::Cache::KestrimFileCacheModule::LoadFromLocalCache(Constants::LevelsData, levels);
    EXPECT_EQ(events, R"({"events":[]})");
    // An object is stored as compact JSON, so the spaces of the document are gone; the text of
    // Events above was already in that form.
    EXPECT_EQ(levels, R"({"packs":[1,2]})");
    EXPECT_TRUE(Tamrook::ThirdParty::ThirdPartyFlags::NEED_RELOAD_DATA_AFTER_RC_RECEIVED);
    PlayerPrefs::Reload(); // stored on disk, not only in memory
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::HintPrice), 150);
}

TEST_F(RemoteConfigUtilTest, BrokenLevelRewardsKeepThePartsBeforeTheBadOne) {
    // The parts are stored from left to right until one can't be read. "10;x;30" stores 10 and
    // stops, so normal and hard stay at 50 and 70 and the 30 is never used. Spaces around a number
    // do no harm, and a fourth part is ignored.
    const std::tuple<const char*, int, int, int> cases[] = {
        {"10;20", 10, 20, 70}, {"10;x;30", 10, 50, 70}, {"x;20;30", 40, 50, 70},
        {"", 40, 50, 70},      {"1;2;3;4", 1, 2, 3},    {" 5 ; 6 ;7", 5, 6, 7},
    };
    for (auto [text, easy, normal, hard] : cases) {
        SCOPED_TRACE(text);
        // Without this the rewards of one case would still be stored in the next, where a default
        // is expected.
        PlayerPrefs::DeleteAll();
        auto config = Config(std::string(R"({"LevelRewards": ")") + text + R"(", "HintPrice": 120})");
        EXPECT_NO_THROW(RemoteConfigUtil::CacheParams(*config, false));
        EXPECT_EQ(PlayerPrefs::GetInt(Constants::LevelRewardEasy, 40), easy);
        EXPECT_EQ(PlayerPrefs::GetInt(Constants::LevelRewardNormal, 50), normal);
        EXPECT_EQ(PlayerPrefs::GetInt(Constants::LevelRewardHard, 70), hard);
        EXPECT_EQ(PlayerPrefs::GetInt(Constants::HintPrice), 120) << "later keys still run";
    }
}

TEST_F(RemoteConfigUtilTest, AValueOfTheWrongTypeStopsAtThatKey) {
    auto config =
        Config(R"({"HintPrice": "90", "InterstitialInterval": "often", "TournamentsEnabled": "true"})");
    // The keys are handled in the document's order: the price is stored, "often" throws, and the
    // key after it isn't reached.
    EXPECT_THROW(RemoteConfigUtil::CacheParams(*config, false), Tamrook::ThirdParty::RemoteValueError);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::HintPrice), 90);
    EXPECT_FALSE(PlayerPrefs::HasKey(Constants::InterstitialInterval));
    EXPECT_FALSE(PlayerPrefs::HasKey(Constants::TournamentsEnabled));
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::HintPrice), 90) << "what was stored before the failure is saved";

    // Conversion depends on the key: "3.5" is refused for HintPrice, while TournamentsMinLevel
    // accepts "3.9" and cuts it to 3. 99999999999 is a whole number but exceeds the int limit of
    // 2147483647.
    for (const char* bad : {R"({"HintPrice": "3.5"})", R"({"TournamentsEnabled": "maybe"})",
                            R"({"TournamentsMinLevel": "high"})", R"({"HintPrice": "99999999999"})"})
        EXPECT_THROW(RemoteConfigUtil::CacheParams(*Config(bad), false),
                     Tamrook::ThirdParty::RemoteValueError)
            << bad;
}

// The second argument of CacheParams switches the debug behaviour on, here for two runs with the
// same configuration.
TEST_F(RemoteConfigUtilTest, DebugBuildsDumpTheKeysAndForceTournaments) {
    RemoteConfigUtil::ConfigDump.clear();
    auto config = Config(R"({"HintPrice": 7, "Quests": "{\"a\":1,\"b\":2}"})");
    RemoteConfigUtil::CacheParams(*config, true);
    // The dump breaks the line after an opening brace and a comma and before a closing brace, so
    // {"a":1,"b":2} takes four lines. A plain value such as 7 stays on the line of its key.
    EXPECT_EQ(RemoteConfigUtil::ConfigDump, "HintPrice : 7\nQuests : {\n\"a\":1,\n\"b\":2\n}\n");
    // The document holds neither tournament key, so both values come from the debug mode alone.
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::TournamentsMinLevel, 2), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::TournamentsEnabled, 0), 1);
    RemoteConfigUtil::ConfigDump.clear();
    // A stored 0 here turns the forcing off. The key left by the first run is deleted next, or its
    // old 1 would hide whether the second run wrote it.
    PlayerPrefs::SetInt(Constants::TournamentsEnabledDebug, 0);
    PlayerPrefs::DeleteKey(Constants::TournamentsEnabled);
    RemoteConfigUtil::CacheParams(*config, true);
    EXPECT_FALSE(PlayerPrefs::HasKey(Constants::TournamentsEnabled));
}

// The stored text lists test:group pairs joined by slashes. Each case gives the text before, the
// remote document, the expected reports and the text after.
TEST_F(RemoteConfigUtilTest, ApplyABGroupReportsAddsAndRemoves) {
    struct Case {
        const char* name;
        const char* stored;
        const char* remote;
        std::vector<std::string> reports;
        const char* after;
    };
    // In the first case sort moves from b to a without a report, because the test itself was
    // already known; hints is new and is reported. In the second no test is left in the document,
    // so both stored ones are removed. In the last the prefixes occur twice, and stripping only
    // the first would leave "ab_test_q".
    const Case cases[] = {
        {"the example",
         "sort:b",
         R"({"ab_test_sort": "ab_group_a", "ab_test_hints": "ab_group_c"})",
         {"add hints c"},
         "sort:a/hints:c"},
        {"no ab_test_ keys",
         "sort:b/hints:c",
         R"({"HintPrice": 5})",
         {"remove sort b", "remove hints c"},
         ""},
        {"first groups",
         "",
         R"({"x": 1, "ab_test_colors": "ab_group_blue"})",
         {"add colors blue"},
         "colors:blue"},
        {"every occurrence removed",
         "",
         R"({"ab_test_ab_test_q": "ab_group_ab_group_z"})",
         {"add q z"},
         "q:z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::SetString(Constants::ABGroup, c.stored);
        std::vector<std::string> reports;
        EXPECT_TRUE(
            RemoteConfigUtil::ApplyABGroup(*Config(c.remote), [&](auto& action, auto& name, auto& group) {
                reports.push_back(action + " " + name + " " + group);
            }));
        EXPECT_EQ(reports, c.reports);
        EXPECT_EQ(PlayerPrefs::GetString(Constants::ABGroup), c.after);
    }
}

// A slash separates pairs and the first colon ends a name, so names with either sign, or groups
// with a slash, would be read back wrongly. Three such tests are skipped with one error each, and
// the call still succeeds.
TEST_F(RemoteConfigUtilTest, ApplyABGroupSkipsTestsItCouldNotReadBack) {
    PlayerPrefs::SetString(Constants::ABGroup, "");
    std::vector<std::string> reports;
    EXPECT_TRUE(RemoteConfigUtil::ApplyABGroup(
        *Config(R"({"ab_test_a/b": "1", "ab_test_c:d": "2", "ab_test_e": "x/y", "ab_test_f": "g:h"})"),
        [&](auto& action, auto& name, auto& group) {
            reports.push_back(action + " " + name + " " + group);
        }));
    EXPECT_EQ(reports, std::vector<std::string>{"add f g:h"});
    EXPECT_EQ(PlayerPrefs::GetString(Constants::ABGroup), "f:g:h");
    // The split is at the first colon only, so a group may contain one: "f:g:h" gives f with group
    // "g:h".
    EXPECT_EQ(RemoteConfigUtil::ParseGroups("f:g:h"), (RemoteConfigUtil::Groups{{"f", "g:h"}}));
    EXPECT_EQ(errors.size(), 3u);
}

TEST_F(RemoteConfigUtilTest, ApplyABGroupKeepsTheOldTextOnFailure) {
    // Three stored texts that can't be parsed: the same test twice, a part without a colon, and an
    // empty part after the last slash.
    for (const char* stored : {"sort:a/sort:b", "broken", "a:1/"}) {
        SCOPED_TRACE(stored);
        errors.clear();
        PlayerPrefs::SetString(Constants::ABGroup, stored);
        int calls = 0;
        EXPECT_FALSE(RemoteConfigUtil::ApplyABGroup(*Config(R"({"ab_test_x": "ab_group_y"})"),
                                                    [&](auto&, auto&, auto&) { ++calls; }));
        // The stored text is rejected before anything is reported, so a caller never hears of a
        // change that wasn't stored.
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(PlayerPrefs::GetString(Constants::ABGroup), stored);
        EXPECT_EQ(errors.size(), 1u);
    }
}

// A remote service holding values as raw bytes, as a real one may hand them over.
class RawConfig : public Tamrook::ThirdParty::IRemoteConfig {
public:
    explicit RawConfig(std::vector<std::pair<std::string, std::string>> values)
        : values_(std::move(values)) {}
    // Calls back before it returns, so a configuration of this kind needs no pumping.
    void FetchAsync(double, std::function<void()> done) override { done(); }
    void ActivateAsync(std::function<void(bool)> done) override { done(false); }
    Tamrook::ThirdParty::LastFetchStatus lastFetchStatus() const override {
        return Tamrook::ThirdParty::LastFetchStatus::Success;
    }
    Tamrook::ThirdParty::FetchFailureReason lastFetchFailureReason() const override {
        return Tamrook::ThirdParty::FetchFailureReason::None;
    }
    std::vector<std::string> Keys() const override {
        std::vector<std::string> keys;
        for (const auto& [key, value] : values_)
            keys.push_back(key);
        return keys;
    }
    Tamrook::ThirdParty::RemoteConfigValue GetValue(const std::string& key) const override {
        // The first pair with the key wins. An unknown key gives an empty text and not an error.
        for (const auto& [k, value] : values_)
            if (k == key) return {key, value};
        return {key, ""};
    }

private:
    std::vector<std::pair<std::string, std::string>> values_;
};

TEST_F(RemoteConfigUtilTest, TextsThatAreNotUtf8NeverReachAStoredFile) {
    PlayerPrefs::SetString(Constants::ABGroup, "sort:a");
    // Saved first, so that there is a file whose exact text can be compared at the end.
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string before = TestSupport::TempFolder::Read(folder.File("prefs.json"));
    using Values = std::vector<std::pair<std::string, std::string>>;
    // The first case puts a good group before the bad one, so a function that reported as it went
    // would be caught. The second has the bad byte in the key: C3 starts a two-byte character that
    // never ends.
    for (const Values& values : {Values{{"ab_test_hints", "ab_group_c"}, {"ab_test_sort", "\xFF"}},
                                 Values{{"ab_test_h\xC3", "b"}}}) {
        const RawConfig config(values);
        errors.clear();
        int calls = 0;
        EXPECT_FALSE(RemoteConfigUtil::ApplyABGroup(config, [&](auto&, auto&, auto&) { ++calls; }));
        EXPECT_EQ(calls, 0) << "a rejected text reports no add or remove";
        EXPECT_EQ(PlayerPrefs::GetString(Constants::ABGroup), "sort:a");
        EXPECT_EQ(errors.size(), 1u);
    }
    // Compares the file itself, since the value in memory could be right while a bad text had
    // reached the disk.
    EXPECT_EQ(TestSupport::TempFolder::Read(folder.File("prefs.json")), before);

    errors.clear();
    // E9 is a letter in Latin-1, but in UTF-8 it announces two more bytes that don't follow. The
    // file cache refuses the text with one error; unlike a value of the wrong type, this doesn't
    // stop the run.
    RemoteConfigUtil::CacheParams(
        RawConfig(Values{{"Events", "{\"title\": \"\xE9t\xE9\"}"}, {"HintPrice", "120"}}), false);
    EXPECT_FALSE(Tamrook::Cache::KestrimFileCacheModule::SaveIsExist(Constants::Events));
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::HintPrice), 120) << "the keys after it are still stored";
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(RemoteConfigUtilTest, AFailedFetchKeepsTheActiveValues) {
    auto config = Config(R"({"HintPrice": 5})");
    // Replaces the file the configuration reads from, so its next fetch gets a document it can't
    // parse.
    TestSupport::TempFolder::Write(folder.File("remote_config.json"), "{ not json");
    bool fetched = false;
    config->FetchAsync(0, [&] { fetched = true; });
    ASSERT_TRUE(TestSupport::PumpUntil([&] { return fetched; }));
    EXPECT_EQ(config->lastFetchStatus(), Tamrook::ThirdParty::LastFetchStatus::Failure);
    EXPECT_STREQ(Tamrook::ThirdParty::ToString(config->lastFetchFailureReason()), "Invalid");
    // The failed fetch leaves the active value at 5, and a key that was never in the document
    // reads as an empty text.
    EXPECT_EQ(config->GetValue("HintPrice").LongValue(), 5);
    EXPECT_EQ(config->GetValue("Missing").StringValue(), "");
}

} // namespace
