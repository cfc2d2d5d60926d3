/*
 * Checks the path of an analytics event from the caller to two services. The sender adds common
 * parameters from the preferences, passes them to the primary service as JSON text with quoted
 * values, and passes a normalised, typed copy to the cloud service once that is marked as started.
 * Fakes record both sides, except where the local services write files that are read back. Clock,
 * services, flag and log marks are static, so the fixture sets them before each test and puts most
 * of them back afterwards. Crash reporting, which depends on the same flag, has its own test at
 * the end.
 */
#include "common/Constants.h"
#include "common/filecache/KestrimFileCacheModule.h"
#include "common/thirdparty/CrashReporting.h"
#include "common/thirdparty/ThirdPartyFlags.h"
#include "common/utils/DateTexts.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsServices.h"
#include "services/analytics/AnalyticsUtil.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sstream>

using Engine::DateTime;
using Engine::PlayerPrefs;
using Kestrim::Pazzim::Constants;
using Tamrook::Analytics::AnalyticsUtil;
using Tamrook::Analytics::CloudParameter;
using Tamrook::Analytics::CloudValue;
using Tamrook::Analytics::Parameters;
using Tamrook::ThirdParty::ThirdPartyFlags;

namespace {

// Keeps the JSON as raw text, because the tests compare the order and the quoting of parameters,
// which parsing would hide.
struct FakePrimary : Tamrook::Analytics::IPrimaryAnalytics {
    std::vector<std::pair<std::string, std::string>> events;
    int flushes = 0;
    void ReportEvent(const std::string& name, const std::string& json) override {
        events.emplace_back(name, json);
    }
    void SendEventsImmediately() override { ++flushes; }
};

struct FakeCloud : Tamrook::Analytics::ICloudAnalytics {
    std::vector<std::pair<std::string, std::vector<CloudParameter>>> events;
    void LogEvent(const std::string& name, const std::vector<CloudParameter>& p) override {
        events.emplace_back(name, p);
    }
    // Throws when no such event was logged and returns null when the key is absent. The pointer
    // leads into the recorded list, so it must be used before another event is logged.
    const CloudValue* Find(size_t event, const std::string& key) const {
        for (const auto& [k, v] : events.at(event).second)
            if (k == key) return &v;
        return nullptr;
    }
};

struct FakeCrash : Tamrook::ThirdParty::ICrashReporter {
    std::vector<std::string> reports;
    void LogException(const std::string& text) override { reports.push_back(text); }
};

// Builds on the plain test class, so everything static that the events depend on is set here.
class AnalyticsTest : public ::testing::Test {
protected:
    // Declared first, so it is created before the other members and removed after them.
    TestSupport::TempFolder folder{true};
    std::shared_ptr<FakePrimary> primary = std::make_shared<FakePrimary>();
    std::shared_ptr<FakeCloud> cloud = std::make_shared<FakeCloud>();
    std::shared_ptr<FakeCrash> crash = std::make_shared<FakeCrash>();
    TestSupport::LogCapture log;
    // A short name for the captured list; it has to follow the log it refers to.
    std::vector<std::string>& errors = log.errors;
    const DateTime now{2024, 3, 10, 12, 0, 0, 0, Engine::DateTimeKind::Local};

    void SetUp() override {
        PlayerPrefs::Reload();
        Engine::Clock::SetNow(now);
        Tamrook::Analytics::Services::SetPrimary(primary);
        Tamrook::Analytics::Services::SetCloud(cloud);
        Tamrook::ThirdParty::CrashReporting::SetReporter(crash);
        // Opens the way to the cloud service and to crash reporting. Tests that need the state
        // before start-up switch it off again.
        ThirdPartyFlags::CLOUD_INITIALIZED = true;
        // Errors about the first-launch mark are logged once per run. Without the reset, one test
        // could silence the next.
        AnalyticsUtil::ResetLogMarks();
        AnalyticsUtil::IsFirstSession = false;
        // Three and a half days before the pinned noon is midnight on 7 March, which gives the 3
        // whole days expected in days_in_game.
        PlayerPrefs::SetString(Constants::Regage, Kestrim::Utils::FormatRegage(now.AddDays(-3.5)));
    }
    // The services are static and would otherwise keep this test's fakes. It runs while the folder
    // still exists, since members are destroyed later.
    void TearDown() override {
        ThirdPartyFlags::CLOUD_INITIALIZED = false;
        Tamrook::Analytics::Services::SetPrimary(nullptr);
        Tamrook::Analytics::Services::SetCloud(nullptr);
        Tamrook::ThirdParty::CrashReporting::SetReporter(nullptr);
        Engine::Clock::UseSystemClock();
        PlayerPrefs::Reload();
    }
};

TEST_F(AnalyticsTest, CommonParametersInOrder) {
    PlayerPrefs::SetString(Constants::ContentBuild, "b17");
    PlayerPrefs::SetInt(Constants::GamePlaytime, 321);
    PlayerPrefs::SetInt(Constants::PuzzleComplete, 4);
    PlayerPrefs::SetInt(Constants::PuzzleStart, 6);
    PlayerPrefs::SetString(Constants::ABGroup, "sort:a");
    AnalyticsUtil::SendEvent("level_start");
    ASSERT_EQ(primary->events.size(), 1u);
    EXPECT_EQ(primary->events[0].first, "level_start");
    // The whole text is compared, so a change in the order of the common parameters fails here.
    // Numbers arrive as quoted text: 321 becomes "321".
    EXPECT_EQ(primary->events[0].second,
              R"({"days_in_game":"3","content_build":"b17","playtime":"321",)"
              R"("ab_group":"sort:a","level_completed_count":"4","level_count":"6"})");
    // Without the third argument nothing is sent at once; the events wait for the service's own
    // schedule.
    EXPECT_EQ(primary->flushes, 0);
}

TEST_F(AnalyticsTest, DefaultsCallerValuesAndNoGroup) {
    // The caller's values come first and win over common parameters of the same name, so
    // level_count stays 99 and isn't added a second time.
    AnalyticsUtil::SendEvent("x", {{"level_count", 99}, {"level_completed_count", "mine"}}, true);
    // Unset preferences give "none" for the build and 0 for the playtime, while a missing group
    // leaves its key out altogether.
    EXPECT_EQ(primary->events[0].second,
              R"({"level_count":"99","level_completed_count":"mine","days_in_game":"3",)"
              R"("content_build":"none","playtime":"0"})");
    EXPECT_EQ(primary->flushes, 1);
}

TEST_F(AnalyticsTest, SecondServiceGetsTypedNormalisedParameters) {
    // Spaces at the ends and dots are covered in the event name, in a key and in text values, next
    // to each kind of value a caller may pass.
    AnalyticsUtil::SendEvent("pack.unlock ", {{"version", "1.2.3"},
                                              {"ratio", 1.5},
                                              {"count", 42},
                                              {"text", " a.b "},
                                              {"flag", true},
                                              {"digits", "007"},
                                              {" my.key", "v"}});
    ASSERT_EQ(cloud->events.size(), 1u);
    EXPECT_EQ(cloud->events[0].first, "pack_unlock");
    // The primary service gets the same cleaned name, so an event is called alike in both.
    EXPECT_EQ(primary->events[0].first, "pack_unlock");
    // Dots in text become underscores, while the real number 1.5 below stays a number and keeps
    // its point.
    EXPECT_EQ(*cloud->Find(0, "version"), CloudValue(std::string("1_2_3")));
    EXPECT_EQ(*cloud->Find(0, "ratio"), CloudValue(1.5));
    EXPECT_EQ(*cloud->Find(0, "count"), CloudValue(int64_t{42}));
    EXPECT_EQ(*cloud->Find(0, "text"), CloudValue(std::string("a_b")));
    // A flag has no type of its own here and goes out as the text True.
    EXPECT_EQ(*cloud->Find(0, "flag"), CloudValue(std::string("True")));
    // Text made of digits is turned into an integer, which drops its leading zeros: "007" arrives
    // as 7.
    EXPECT_EQ(*cloud->Find(0, "digits"), CloudValue(int64_t{7}));
    EXPECT_EQ(*cloud->Find(0, "my_key"), CloudValue(std::string("v")));
    // Common parameters take the same path: the day count becomes an integer, the build stays
    // text.
    EXPECT_EQ(*cloud->Find(0, "days_in_game"), CloudValue(int64_t{3}));
    EXPECT_EQ(*cloud->Find(0, "content_build"), CloudValue(std::string("none")));

    ThirdPartyFlags::CLOUD_INITIALIZED = false;
    AnalyticsUtil::SendEvent("later");
    EXPECT_EQ(cloud->events.size(), 1u) << "the second service only once it is started";
    EXPECT_EQ(primary->events.size(), 2u);
}

TEST_F(AnalyticsTest, DictionaryToJsonQuotesEveryValueAndEscapesNothing) {
    EXPECT_EQ(AnalyticsUtil::DictionaryToJson(Parameters::object()), "{}");
    // Numbers keep their short form, so 2.25 is not padded, and false is written as False with a
    // capital.
    EXPECT_EQ(AnalyticsUtil::DictionaryToJson({{"a", 1}, {"b", 2.25}, {"c", "say \"hi\""}, {"d", false}}),
              R"({"a":"1","b":"2.25","c":"say "hi"","d":"False"})");
}

TEST_F(AnalyticsTest, ABrokenOrMissingFirstLaunchMarkIsLoggedOnceAndEventsStillGo) {
    for (const char* bad : {"yesterday", ""}) {
        SCOPED_TRACE(bad);
        errors.clear();
        crash->reports.clear();
        primary->events.clear();
        // Both rounds run inside one test, so the marks have to be cleared again for the second
        // round to log its error.
        AnalyticsUtil::ResetLogMarks();
        // The empty text stands for the missing mark: the key is deleted, not stored empty.
        if (*bad)
            PlayerPrefs::SetString(Constants::Regage, bad);
        else
            PlayerPrefs::DeleteKey(Constants::Regage);
        AnalyticsUtil::SendEvent("a");
        AnalyticsUtil::SendEvent("b");
        ASSERT_EQ(primary->events.size(), 2u);
        // The second event is inspected because its error is already logged by then; it must still
        // leave out the day count and carry the rest.
        EXPECT_EQ(primary->events[1].second.find("days_in_game"), std::string::npos);
        EXPECT_NE(primary->events[1].second.find("playtime"), std::string::npos);
        // Two events were sent, but the error appears once.
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_EQ(crash->reports.size(), 1u) << "reported to crash reporting as the second service runs";
    }
}

TEST_F(AnalyticsTest, TechnicalEventsAreForcedAndMarkTheFirstRun) {
    AnalyticsUtil::SendTechnicalEvent("02_start_preferences_loaded", 2);
    // Switched between the two calls, so the first event must say 0 and the second 1.
    AnalyticsUtil::IsFirstSession = true;
    AnalyticsUtil::SendTechnicalEvent("03_user_data_loaded", 3);
    ASSERT_EQ(primary->events.size(), 2u);
    EXPECT_EQ(primary->events[0].first, "technical");
    // Searching backwards from position 0 matches at the start alone, so this tests the beginning
    // of the text and leaves the common parameters after it open.
    EXPECT_EQ(
        primary->events[0].second.rfind(R"({"step_name":"02_start_preferences_loaded","step_number":"2",)"
                                        R"("first_start":"0",)",
                                        0),
        0u);
    EXPECT_NE(primary->events[1].second.find(R"("first_start":"1")"), std::string::npos);
    // Both calls flush although neither asked for it.
    EXPECT_EQ(primary->flushes, 2);
}

TEST_F(AnalyticsTest, CachedLevelFinishIsSentOnceOrKept) {
    using Tamrook::Cache::KestrimFileCacheModule;
    AnalyticsUtil::SendLevelFinishCachedEvent();
    EXPECT_TRUE(primary->events.empty()) << "nothing cached";

    // The closing brace is left out, so the text can't be parsed.
    KestrimFileCacheModule::SaveToLocalCache("LastFinishEvent", "{\"result\": \"leave\", \"level\": 3");
    AnalyticsUtil::SendLevelFinishCachedEvent();
    EXPECT_TRUE(primary->events.empty());
    EXPECT_TRUE(KestrimFileCacheModule::SaveIsExist("LastFinishEvent"))
        << "unreadable text stays for the next start";
    EXPECT_EQ(errors.size(), 1u);

    // Replaces the unreadable text under the same name, after which the event can go out.
    KestrimFileCacheModule::SaveToLocalCache("LastFinishEvent", R"({"result": "leave", "level": 3})");
    AnalyticsUtil::SendLevelFinishCachedEvent();
    ASSERT_EQ(primary->events.size(), 1u);
    EXPECT_EQ(primary->events[0].first, "corvel_level_finish");
    EXPECT_EQ(primary->events[0].second.rfind(R"({"result":"leave","level":"3",)", 0), 0u);
    EXPECT_EQ(primary->flushes, 1);
    // Removed after sending, so the next start doesn't report the same finish again.
    EXPECT_FALSE(KestrimFileCacheModule::SaveIsExist("LastFinishEvent"));
}

TEST_F(AnalyticsTest, LocalServicesWriteJsonLines) {
    // Passing null brings back the local services, which write files in place of the recorded
    // lists.
    Tamrook::Analytics::Services::SetPrimary(nullptr);
    Tamrook::Analytics::Services::SetCloud(nullptr);
    AnalyticsUtil::SendEvent("soft_currency", {{"category", "store"}, {"value", 30}}, true);
    auto lines = [](const std::string& path) {
        std::vector<nlohmann::json> out;
        std::istringstream in(TestSupport::TempFolder::Read(path));
        // Each line is parsed on its own, and a line that isn't complete JSON throws and fails the
        // test.
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line));
        return out;
    };
    auto primaryLines = lines(Tamrook::Analytics::Services::PrimaryLogPath());
    ASSERT_EQ(primaryLines.size(), 1u);
    EXPECT_EQ(primaryLines[0]["event"], "soft_currency");
    // The primary line holds the parameters as one string of JSON with 30 as text, whereas the
    // cloud line below holds them as an object with 30 as a number.
    EXPECT_EQ(primaryLines[0]["json"].get<std::string>().rfind(R"({"category":"store","value":"30",)", 0),
              0u);
    auto cloudLines = lines(Tamrook::Analytics::Services::CloudLogPath());
    ASSERT_EQ(cloudLines.size(), 1u);
    EXPECT_EQ(cloudLines[0]["parameters"]["value"], 30);
    EXPECT_EQ(cloudLines[0]["parameters"]["category"], "store");
}

// The constants and their texts differ: ParameterPuzzleStart is sent as level_count. The text is
// what the services receive, so it must survive a renaming of the constant.
TEST(AnalyticsEvent, NamesAreTheSystemsOwn) {
    using Tamrook::Analytics::AnalyticsEvent;
    EXPECT_STREQ(AnalyticsEvent::ParameterPuzzleStart, "level_count");
    EXPECT_STREQ(AnalyticsEvent::ParameterPuzzleComplete, "level_completed_count");
    EXPECT_STREQ(AnalyticsEvent::ParameterPresetError, "preset_name");
    EXPECT_STREQ(AnalyticsEvent::EventAMCorvelLevelFinish, "corvel_level_finish");
    EXPECT_STREQ(AnalyticsEvent::EventAMGDPRShow, "GDPR_show");
}

} // namespace

namespace {

TEST(CrashReporting, FailuresReachTheLocalReportOnlyOnceTheServiceRuns) {
    TestSupport::TempFolder folder(true);
    TestSupport::LogCapture log;
    // No reporter of its own, so failures go to the local file read below.
    Tamrook::ThirdParty::CrashReporting::SetReporter(nullptr);
    const std::string file = folder.File("crash_reports.log");
    ThirdPartyFlags::CLOUD_INITIALIZED = false;
    Tamrook::ThirdParty::CrashReporting::ReportFailure("before start");
    EXPECT_TRUE(TestSupport::TempFolder::Read(file).empty());
    ThirdPartyFlags::CLOUD_INITIALIZED = true;
    Tamrook::ThirdParty::CrashReporting::ReportFailure("after start");
    // Reset by hand, as this test has no fixture to do it, and before the checks that follow.
    ThirdPartyFlags::CLOUD_INITIALIZED = false;
    const std::string reports = TestSupport::TempFolder::Read(file);
    EXPECT_EQ(reports.find("before start"), std::string::npos);
    EXPECT_NE(reports.find("after start"), std::string::npos);
    EXPECT_EQ(log.errors, (std::vector<std::string>{"before start", "after start"})) << "both are logged";
}

} // namespace
