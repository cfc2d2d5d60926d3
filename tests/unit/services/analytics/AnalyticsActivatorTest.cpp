/*
 * Checks what the activator hands to the primary analytics service, and that the API key stays out
 * of the files written. The first test uses a fake service that records each activation, so two
 * activations with different preferences can be compared. The second leaves the local service in
 * place and searches its output on disk.
 */
#include "services/analytics/AnalyticsActivator.h"
#include "common/Constants.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/ServiceSettings.h"
#include "services/analytics/AnalyticsServices.h"
#include "support/EngineFixture.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

using Tamrook::Analytics::AnalyticsActivator;
using Tamrook::ThirdParty::ServiceSettings;

namespace {

class AnalyticsActivatorTest : public GameTest {
protected:
    TestSupport::TempFolder folder{true};
};

TEST_F(AnalyticsActivatorTest, ActivatesWithTheKeyOfTheSettingsAndTheFixedOptions) {
    auto primary = std::make_shared<TestSupport::FakePrimary>();
    Tamrook::Analytics::Services::SetPrimary(primary);
    EXPECT_EQ(ServiceSettings::Current().primaryAnalyticsApiKey,
              ServiceSettings::BuiltInPrimaryAnalyticsApiKey());
    EXPECT_EQ(ServiceSettings::BuiltInPrimaryAnalyticsApiKey().size(), 36u);
    // Changed before activating: the key is read from the current settings at activation, not
    // fixed to the built-in one.
    ServiceSettings::Current().primaryAnalyticsApiKey = "key-from-the-environment";
    AnalyticsActivator::Activate();
    // Written by hand between the two activations, so that the second reports an update and the
    // first does not.
    Engine::PlayerPrefs::SetString(Kestrim::Pazzim::Constants::FirstStart, "1");
    AnalyticsActivator::Activate();
    ASSERT_EQ(primary->activations.size(), 2u);
    const auto& a = primary->activations[0];
    EXPECT_EQ(a.apiKey, "key-from-the-environment");
    EXPECT_TRUE(a.crashReporting);
    EXPECT_EQ(a.sessionTimeoutSeconds, 300);
    EXPECT_FALSE(a.locationTracking);
    EXPECT_FALSE(a.logging) << "release builds";
    EXPECT_TRUE(a.dataSending);
    EXPECT_FALSE(a.appUpdated) << "the game never writes \"first_start\"";
    EXPECT_TRUE(primary->activations[1].appUpdated);
}

TEST_F(AnalyticsActivatorTest, TheKeyIsWrittenToNoLog) {
    AnalyticsActivator::Activate(); // the local service, writing its file
    const std::string key = ServiceSettings::BuiltInPrimaryAnalyticsApiKey();
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
        if (!entry.is_regular_file()) continue;
        // Counted so that the search can't pass merely because the folder was empty.
        ++files;
        EXPECT_EQ(TestSupport::TempFolder::Read(entry.path().string()).find(key), std::string::npos)
            << entry.path();
    }
    EXPECT_GE(files, 1);
    // The log does record that a key was given, as a flag without the key itself.
    EXPECT_NE(TestSupport::TempFolder::Read(Tamrook::Analytics::Services::PrimaryLogPath())
                  .find("\"apiKeyGiven\":true"),
              std::string::npos);
}

} // namespace
