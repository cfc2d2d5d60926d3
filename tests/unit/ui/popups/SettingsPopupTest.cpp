// The settings and language popups on the real UI root with their shipped templates: the switches
// and what they store, the buttons hidden without tournaments, the links, and choosing a language.
#include "ui/popups/settings/SettingsPopup.h"
#include "ShippedPopupFixture.h"
#include "common/Constants.h"
#include "common/localization/StringTableService.h"
#include "common/sound/SoundManager.h"
#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "player/tournaments/TournamentsManager.h"
#include "services/analytics/AnalyticsUtil.h"
#include "support/FakeTournamentService.h"
#include "ui/popups/settings/AskNamePopup.h"
#include "ui/popups/settings/LanguageItem.h"
#include "ui/popups/settings/SelectLanguagePopup.h"

namespace {
using Engine::PlayerPrefs;
using Kestrim::Pazzim::Constants;
using Kestrim::Pazzim::UI::PopupTypes;
using Kestrim::Pazzim::UI::Popups::SelectLanguagePopup;
using Kestrim::Pazzim::UI::Popups::SettingsPopup;
using Tamrook::Localization::StringTableService;

// Checks the settings popup and the language popup it opens, as the player uses them: through
// taps, stored preferences and the language picked. State passes through PlayerPrefs, the string
// table service and the recorded analytics, so a test stores its preferences first, opens the
// popup, and then compares the views with what was stored and reported. A tap in the language
// popup is carried out by the settings popup, which switches the language and reports it. The two
// indices here follow the service's own order of languages.
constexpr int kRussian = 4, kChinese = 5; // places in the shipped language list

class Settings : public ShippedPopupTest {
protected:
    // Builds the UI root as well as opening the popup, so it fits once per test; a second opening
    // goes through the base class's Open. That template is hidden by this method, hence the
    // qualified call.
    SettingsPopup* Open(bool tablet = false) {
        Build(tablet);
        return ShippedPopupTest::Open<SettingsPopup>(tablet ? PopupTypes::SettingsTabletPopup
                                                            : PopupTypes::SettingsPopup);
    }
    static std::string Title(SettingsPopup* settings) {
        return settings->gameObject()->Find("Panel/Title")->GetComponent<Engine::UI::Text>()->text();
    }
};

TEST_F(Settings, TheSwitchesShowTheStoredStateAndEveryChangeIsStoredAtOnce) {
    auto* sound = Engine::GameObject::Create("SoundManager")->AddComponent<Sound::Managers::SoundManager>();
    // Stored before the popup opens, because the switches take their state from the preferences at
    // that point. Sounds have no stored value here and come up on.
    PlayerPrefs::SetInt(Constants::MusicOnOff, 0);
    SettingsPopup* settings = Open();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->musicToggle->isOn());
    EXPECT_TRUE(settings->soundsToggle->isOn());
    EXPECT_EQ(settings->musicText->text(), "Off");
    EXPECT_EQ(settings->soundsText->text(), "On");
    EXPECT_TRUE(settings->gameObject()->Find("Panel/Scroller/Content/MusicRow/Switch/Off")->activeSelf())
        << "the off face shows while the switch is off";
    EXPECT_EQ(Count("settings"), 0) << "showing the stored state is no change";

    TapOn(settings->musicToggle->gameObject());
    TapOn(settings->soundsToggle->gameObject());
    EXPECT_EQ(settings->musicText->text(), "On");
    EXPECT_EQ(settings->soundsText->text(), "Off");
    EXPECT_FALSE(sound->MuteMusic());
    EXPECT_TRUE(sound->MuteSFX());
    ASSERT_EQ(Count("settings"), 2);
    // The music switch was tapped first, so its event is the last but one; another event sent
    // between the two would break this index.
    EXPECT_EQ(analytics.events()[analytics.events().size() - 2].parameters["action"], "music_on");
    EXPECT_EQ(analytics.Last("settings")["action"], "sounds_off");
    PlayerPrefs::Reload(); // what reached the disk
    // The default of -1 tells a value that was never written from a stored 0 for off.
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::MusicOnOff, -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::SfxOnOff, -1), 0);
}

TEST_F(Settings, OpeningReportsTheTabAndShowsTheVersion) {
    // PrevTab is shared static state: opening reports the old value and then overwrites it, so it
    // is set before the popup opens.
    Tamrook::Analytics::AnalyticsUtil::PrevTab = "shop";
    SettingsPopup* settings = Open();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(analytics.Last("open_tab")["tab_id"], "settings");
    EXPECT_EQ(analytics.Last("open_tab")["prev_tab"], "shop");
    EXPECT_EQ(Tamrook::Analytics::AnalyticsUtil::PrevTab, "settings");
    EXPECT_EQ(settings->version->text(), "Version " + Engine::Application::version() + " build 291");
}

class SettingsLayout : public Settings, public ::testing::WithParamInterface<bool> {};

TEST_P(SettingsLayout, WithoutTournamentsTheNameButtonGoesAndTheButtonsBelowMoveUp) {
    const bool tablet = GetParam();
    SettingsPopup* settings = Open(tablet);
    ASSERT_NE(settings, nullptr);
    Engine::GameObject* content = settings->gameObject()->Find("Panel/Scroller/Content");
    // The template places the name button at 546 and rate-us at 710 below the top, both 140 high.
    const float by = 140 + 140 * (tablet ? 0.1f : 0.2f);
    EXPECT_FALSE(settings->editNameButton->gameObject()->activeSelf());
    // On a phone the shift is 140 + 28 = 168, so rate-us goes from -710 to -542; on a tablet it is
    // 140 + 14 = 154 and rate-us ends at -556. The two buttons below move by the same amount,
    // which keeps their spacing of 164.
    EXPECT_FLOAT_EQ(settings->rateUsButton->transform().anchoredPosition.y, -710 + by);
    EXPECT_FLOAT_EQ(settings->privacyPolicyButton->transform().anchoredPosition.y, -874 + by);
    EXPECT_FLOAT_EQ(settings->thermsOfUseButton->transform().anchoredPosition.y, -1038 + by);
    EXPECT_FALSE(content->Find("PrivacySettings")->activeSelf());
    EXPECT_FALSE(content->Find("ConsentSettings")->activeSelf());
}

// Bool() yields false and true, and the lambda turns them into the readable test names Phone and
// Tablet.
INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, SettingsLayout, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Tablet" : "Phone"; });

TEST_F(Settings, InARunningTournamentTheNameButtonOpensTheAskNamePopup) {
    auto* tournaments = Engine::GameObject::Create("TournamentsManager")
                            ->AddComponent<Tamrook::Tournaments::TournamentsManager>();
    auto fake = std::make_shared<TestSupport::FakeTournamentService>();
    fake->record = TestSupport::FakeTournamentService::Record("running", {{"player-1", 40}, {"b", 20}});
    // The service and both preferences are in place before the tournament is asked for. The state
    // is read right after that call without a frame in between, so the fake has to answer within
    // it.
    tournaments->SetService(fake);
    PlayerPrefs::SetInt(Constants::TournamentsEnabled, 1);
    PlayerPrefs::SetInt(Constants::PuzzleComplete, 5);
    tournaments->GetTournament(nullptr);
    ASSERT_EQ(tournaments->GetCurrentState(), Tamrook::Tournaments::TournamentsState::RUNNING);

    SettingsPopup* settings = Open();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->editNameButton->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(settings->rateUsButton->transform().anchoredPosition.y, -710);
    TapOn(settings->editNameButton->gameObject());
    EXPECT_NE(dynamic_cast<Kestrim::Pazzim::UI::Popups::AskNamePopup*>(stage.popups->Peek()), nullptr);
}

TEST_F(Settings, TheLinksOpenTheBrowserAndRateUsTheStorePage) {
    SettingsPopup* settings = Open();
    ASSERT_NE(settings, nullptr);
    // Drops addresses recorded earlier, since the whole list is compared below, in the order of
    // the taps.
    Engine::Device::ClearOpenedUrls();
    TapOn(settings->privacyPolicyButton->gameObject());
    TapOn(settings->thermsOfUseButton->gameObject());
    TapOn(settings->rateUsButton->gameObject());
    const std::vector<std::string> expected = {
        Constants::PolicyUrl, Constants::ThermsUrl,
        Engine::Device::StorePageUrl(Engine::Device::applicationIdentifier())};
    EXPECT_EQ(Engine::Device::OpenedUrls(), expected);
    EXPECT_EQ(analytics.Last("settings")["action"], "goto_market_page");
}

TEST_F(Settings, APickedLanguageIsSelectedStoredAndReportedAndBadPicksAreHarmless) {
    SettingsPopup* settings = Open();
    ASSERT_NE(settings, nullptr);
    std::vector<std::string> actions;
    settings->SetCustomActionCallback([&](const std::string& a) { actions.push_back(a); });
    struct Case {
        std::string text;
        int selected; // -1: unchanged
    };
    // A number outside the list falls back to language 0, while text that is no number changes
    // nothing and reports nothing. Traced through the rows, the index goes 4, 0, 0, 5, 5, 5. The
    // third row lands on the language already in use and is still reported. Chinese must stay the
    // last valid pick, because the labels checked after the loop are Chinese.
    const std::vector<Case> cases = {{std::to_string(kRussian), kRussian}, {"99", 0},   {"-3", 0},
                                     {std::to_string(kChinese), kChinese}, {"two", -1}, {"", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("pick \"" + c.text + "\"");
        const int before = StringTableService::Instance().SelectedIndex();
        actions.clear();
        settings->OnLanguagePicked(c.text);
        const int expected = c.selected < 0 ? before : c.selected;
        EXPECT_EQ(StringTableService::Instance().SelectedIndex(), expected);
        EXPECT_EQ(settings->languageIndex, expected);
        EXPECT_EQ(PlayerPrefs::GetInt(Constants::SelectedLanguage, -1), expected);
        EXPECT_EQ(actions,
                  c.selected < 0 ? std::vector<std::string>{} : std::vector<std::string>{"LangChange"});
    }
    Frames(1);
    EXPECT_EQ(Title(settings), "设置") << "the popup's own labels follow";
    EXPECT_EQ(settings->musicText->text(), "开");
}

TEST_F(Settings, TheLanguagePopupListsEveryLanguageInItselfAndMarksTheOneInUse) {
    SettingsPopup* settings = Open();
    ASSERT_NE(settings, nullptr);
    settings->SwitchLanguage();
    Frames(2);
    auto* languages = dynamic_cast<SelectLanguagePopup*>(stage.popups->Peek());
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(analytics.Last("pop_up")["pop_up_id"], "select_language");
    const auto& locales = StringTableService::Instance().AvailableLocales();
    ASSERT_EQ(languages->languageChildren.size(), locales.size());
    // These languages are named in themselves whatever language is in use, in the service's order,
    // which puts Russian at 4 and Chinese at 5 as in the constants above.
    const std::vector<std::string> names = {"English", "Deutsch", "Español", "Français", "Русский", "中文"};
    for (size_t i = 0; i < names.size(); ++i) {
        auto* row = languages->languageChildren[i].get();
        // The row name joins the index and the position counted from one, so Russian is "4_5".
        EXPECT_EQ(row->gameObject()->name(), std::to_string(i) + "_" + std::to_string(i + 1));
        EXPECT_EQ(row->title->text(), names[i]);
        EXPECT_EQ(row->IsSelected(), static_cast<int>(i) == StringTableService::Instance().SelectedIndex())
            << "no stored choice: the language in use";
    }

    // A tap on Russian: the settings popup switches the language; the rows keep their names and the
    // mark moves; the popup stays open.
    std::vector<std::string> actions;
    // The callback sits on the settings popup and not on the language popup, so a recorded action
    // shows that the tap was handed on to it.
    settings->SetCustomActionCallback([&](const std::string& a) { actions.push_back(a); });
    TapOn(languages->languageChildren[kRussian]->gameObject());
    Frames(1);
    EXPECT_EQ(StringTableService::Instance().SelectedIndex(), kRussian);
    EXPECT_EQ(actions, std::vector<std::string>{"LangChange"});
    EXPECT_TRUE(languages->languageChildren[kRussian]->IsSelected());
    EXPECT_FALSE(languages->languageChildren[0]->IsSelected());
    EXPECT_EQ(languages->languageChildren[0]->title->text(), "English");
    EXPECT_EQ(stage.popups->Peek(), languages);
    EXPECT_EQ(Title(settings), "Настройки");
    EXPECT_EQ(languages->gameObject()->Find("Panel/Title")->GetComponent<Engine::UI::Text>()->text(),
              "Выберите язык");
}

TEST_F(Settings, AStoredLanguageIsSelectedWhenThePopupStartsAndOneOutOfRangeIsLeftAlone) {
    PlayerPrefs::SetInt(Constants::SelectedLanguage, 1);
    SettingsPopup* settings = Open();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->languageIndex, 1);
    EXPECT_EQ(StringTableService::Instance().SelectedIndex(), 1);
    settings->Close();

    const int before = StringTableService::Instance().SelectedIndex();
    PlayerPrefs::SetInt(Constants::SelectedLanguage, 40);
    settings = ShippedPopupTest::Open<SettingsPopup>(PopupTypes::SettingsPopup);
    ASSERT_NE(settings, nullptr);
    // 40 lies past the list, so the popup takes up no index and the service keeps language 1 from
    // the first opening. This differs from a pick out of range, which falls back to 0.
    EXPECT_EQ(settings->languageIndex, -1);
    EXPECT_EQ(StringTableService::Instance().SelectedIndex(), before);
}

} // namespace
