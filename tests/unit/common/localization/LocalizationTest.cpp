/*
 * Checks how the localization manager picks its language and looks up texts. SetUp writes three
 * small string tables into a temporary folder and points the streaming assets path at it. A test
 * then stores a language index or a list file, creates the manager and lets a few frames pass,
 * because the table isn't there at once. The manager's choice and the locale list of
 * StringTableService have to agree, since the stored index counts in that list.
 */
#include "common/Constants.h"
#include "common/localization/LocalizationManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <cstdlib>

using Engine::PlayerPrefs;
using Tamrook::Localization::LocalizationManager;
using Tamrook::Localization::StringTableService;

namespace {

class LocalizationTest : public GameTest {
protected:
    TestSupport::TempFolder data;
    TestSupport::TempFolder writable{true};
    std::string previousData;
    std::string previousLang;

    void SetUp() override {
        GameTest::SetUp();
        // The assets path and the environment belong to the whole process, so the old values are
        // kept for TearDown.
        previousData = Engine::Application::streamingAssetsPath();
        Engine::Application::SetStreamingAssetsPath(data.Path());
        if (const char* lang = std::getenv("LANG")) previousLang = lang;
        setenv("LANG", "en_US.UTF-8", 1);
        // Both variables take precedence over LANG, so a setting on the machine could otherwise
        // override the language chosen above.
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        Write("en", R"({"language": "English", "key_play": "Play"})");
        Write("de", R"({"language": "Deutsch", "key_play": "Spielen"})");
        Write("zh", R"({"language": "中文", "key_play": "玩"})");
    }
    void TearDown() override {
        GameTest::TearDown();
        Engine::Application::SetStreamingAssetsPath(previousData);
        setenv("LANG", previousLang.c_str(), 1);
    }
    void Write(const std::string& code, const std::string& table) {
        TestSupport::TempFolder::Write(data.File("Resources/Strings/" + code + ".json"), table);
    }
    // Creates the component and runs three frames, after which the table has arrived. A preference
    // that should decide the language must be set before this call.
    LocalizationManager* Start() {
        auto* manager = Engine::GameObject::Create("Localization")->AddComponent<LocalizationManager>();
        Frames(3);
        return manager;
    }
};

TEST_F(LocalizationTest, TheServiceChoiceStandsWithoutAStoredLanguage) {
    LocalizationManager* manager = Start();
    EXPECT_EQ(manager->GetLocalizedString("key_play"), "Play");
    EXPECT_EQ(manager->GetLocalizedString("key_missing"), "");
    EXPECT_FALSE(manager->GetEntryString("key_missing").has_value());
    EXPECT_FALSE(manager->IsChinise());
    // English first, the others by code.
    const auto& locales = StringTableService::Instance().AvailableLocales();
    ASSERT_EQ(locales.size(), 3u);
    // The name joins the table's own "language" entry and the code. With English first the order
    // is en, de, zh, so index 1 is German.
    EXPECT_EQ(locales[1].name, "Deutsch (de)");
}

TEST_F(LocalizationTest, StoredLanguageIndexSelectsThatLanguage) {
    // Index 2 is zh in the order en, de, zh.
    PlayerPrefs::SetInt(Kestrim::Pazzim::Constants::SelectedLanguage, 2);
    LocalizationManager* manager = Start();
    EXPECT_EQ(manager->GetLocalizedString("key_play"), "玩");
    EXPECT_TRUE(manager->IsChinise());
    StringTableService::Instance().SelectLocale(1); // the language popup's choice reaches the manager
    EXPECT_EQ(manager->GetLocalizedString("key_play"), "Spielen");
}

TEST_F(LocalizationTest, TextsAreEmptyBeforeTheTableArrivesAndBadChoicesAreLogged) {
    auto* manager = Engine::GameObject::Create("Localization")->AddComponent<LocalizationManager>();
    EXPECT_EQ(manager->GetLocalizedString("key_play"), "") << "asked before the first frame";
    // Set after the component exists but before its first frames, which is early enough to be
    // read. Only indices 0 to 2 are valid here, so 7 is refused with one logged error.
    PlayerPrefs::SetInt(Kestrim::Pazzim::Constants::SelectedLanguage, 7);
    TestSupport::LogCapture log;
    Frames(3);
    EXPECT_EQ(manager->GetLocalizedString("key_play"), "Play")
        << "an index past the list keeps the service's choice";
    ASSERT_EQ(log.errors.size(), 1u) << log.errors.front();
}

TEST_F(LocalizationTest, ALanguageListFileFixesTheOrder) {
    TestSupport::TempFolder::Write(
        data.File("Resources/Strings/languages.json"),
        R"({"table": "Strings", "languages": ["zh", "en", "de"], "default": "en"})");
    // The list makes the order zh, en, de, so index 2 now means German; without the file it would
    // be Chinese.
    PlayerPrefs::SetInt(Kestrim::Pazzim::Constants::SelectedLanguage, 2);
    LocalizationManager* manager = Start();
    EXPECT_EQ(manager->GetLocalizedString("key_play"), "Spielen");
    EXPECT_EQ(StringTableService::Instance().AvailableLocales()[0].code, "zh");
}

} // namespace
