/*
 * Drives the settings popup: it takes its widgets from a template, puts the stored values on them
 * and carries the player's changes to the sound manager, the string tables and PlayerPrefs. Awake
 * applies the stored language, arranges the buttons and hooks up their clicks, and Start hooks up
 * the two switches. InternalShow then loads the switch values silently, so that a later change
 * event stands for a real change and can mute, relabel and save. The language goes a longer way:
 * SwitchLanguage opens a second popup, whose pick comes back as text to OnLanguagePicked.
 */
#include "ui/popups/settings/SettingsPopup.h"

#include "common/Constants.h"
#include "common/MainFlags.h"
#include "common/localization/LocalizationManager.h"
#include "common/localization/StringTableService.h"
#include "common/sound/SoundManager.h"
#include "common/utils/CommonUtils.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Template.h"
#include "player/tournaments/TournamentsManager.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsUtil.h"
#include "ui/popups/PopupsManager.h"
#include "ui/widgets/UiSounds.h"

#include <charconv>

namespace Kestrim::Pazzim::UI::Popups {
namespace {
using Engine::PlayerPrefs;
using Tamrook::Analytics::AnalyticsEvent;
using Tamrook::Analytics::AnalyticsUtil;
using Tamrook::Localization::StringTableService;

void SendSettingsAction(const char* action) {
    AnalyticsUtil::SendEvent(AnalyticsEvent::EventAMSettings, {{AnalyticsEvent::ParameterAction, action}});
}

std::string OnOffText(bool on) {
    const auto* localization = Tamrook::Localization::LocalizationManager::instance();
    // Without a localization manager the label becomes empty.
    return localization ? localization->GetLocalizedString(on ? "key_on" : "key_off") : "";
}

void MoveUp(Engine::UI::Button* button, float by) {
    if (button) button->transform().anchoredPosition.y += by;
}
} // namespace

SettingsPopup::SettingsPopup() {
    // The language button has no field here and no listener in Awake; it reaches SwitchLanguage
    // through this action name, so the string must match the one the button raises.
    RegisterAction("SwitchLanguage", [this] { SwitchLanguage(); });
}

// The two fields read with Ref may be missing from a template, and LayOutButtons checks them for
// null. The widgets read with Required are used without such a check in Awake, InternalShow and
// the handlers, so a widget moved to Ref needs checks there too.
void SettingsPopup::Deserialize(Engine::TemplateReader& r) {
    BasePopup::Deserialize(r);
    r.Required("privacyPolicyButton", privacyPolicyButton);
    r.Required("thermsOfUseButton", thermsOfUseButton);
    r.Ref("privacySettingsButton", privacySettingsButton);
    r.Ref("consentSettingsButton", consentSettingsButton);
    r.Required("editNameButton", editNameButton);
    r.Required("rateUsButton", rateUsButton);
    r.Required("editName", editName);
    r.Required("scroller", scroller);
    r.Required("musicToggle", musicToggle);
    r.Required("soundsToggle", soundsToggle);
    r.Required("musicText", musicText);
    r.Required("soundsText", soundsText);
    r.Required("version", version);
    disabledName = r.ColorValue("disabledName", disabledName);
}

void SettingsPopup::Awake() {
    const int stored = PlayerPrefs::GetInt(Constants::SelectedLanguage, Constants::SelectedLanguageDefault);
    auto& languages = StringTableService::Instance();
    // A stored index outside the list, for example 7 with five languages, is ignored: the service
    // keeps its current language and languageIndex keeps its value, -1 at first.
    if (stored >= 0 && stored < static_cast<int>(languages.AvailableLocales().size())) {
        // Selecting is skipped when the service already has this language.
        if (languages.SelectedIndex() != stored) languages.SelectLocale(stored);
        languageIndex = stored;
    }
    version->SetText("Version " + Engine::Application::version() + " build " +
                     std::to_string(Constants::BUILD_NUMBER));
    // The event must go out before PrevTab is overwritten, or it would name "settings" as the tab
    // the player came from.
    AnalyticsUtil::SendEvent(AnalyticsEvent::EventAMOpenTab,
                             {{AnalyticsEvent::ParameterTabId, "settings"},
                              {AnalyticsEvent::ParameterPrevTab, AnalyticsUtil::PrevTab}});
    AnalyticsUtil::PrevTab = "settings";
    LayOutButtons();

    privacyPolicyButton->onClick.AddListener([] {
        Widgets::PlayClick();
        Engine::Device::OpenURL(Constants::PolicyUrl);
    });
    thermsOfUseButton->onClick.AddListener([] {
        Widgets::PlayClick();
        Engine::Device::OpenURL(Constants::ThermsUrl);
    });
    rateUsButton->onClick.AddListener(this, &SettingsPopup::OnRateUs);
    editNameButton->onClick.AddListener(this, &SettingsPopup::OnEditName);
}

// Runs once, from Awake. MoveUp adds to the present position, so a second run without tournaments
// would shift the buttons again.
void SettingsPopup::LayOutButtons() {
    const auto* tournaments = Tamrook::Tournaments::TournamentsManager::instance();
    // A missing tournament manager counts the same as no tournament, which also makes the use of
    // the pointer in the else branch valid.
    const bool none =
        !tournaments || tournaments->GetCurrentState() == Tamrook::Tournaments::TournamentsState::NONE;
    Engine::GameObject* edit = editNameButton->gameObject();
    if (none) {
        const float rateHeight = rateUsButton->transform().rect().height;
        // The shift is the height of the removed button plus a gap, a share of the rate button's
        // height. With heights 100 and 80 the buttons go up by 100 + 80 * 0.2 = 116, or by 108 on
        // an iPad.
        const float by = edit->transform().rect().height + rateHeight * (MainFlags::IsIPad ? 0.1f : 0.2f);
        edit->SetActive(false);
        for (Engine::UI::Button* button :
             {rateUsButton.get(), privacyPolicyButton.get(), thermsOfUseButton.get()})
            MoveUp(button, by);
    } else {
        // Renaming needs the player's id at the tournament service.
        const bool registered = tournaments->CheckRegistration();
        edit->SetActive(true);
        // An unregistered player still sees the button, but greyed and without effect.
        editNameButton->SetInteractable(registered);
        if (!registered) editName->color = disabledName;
    }
    privacyPolicyButton->gameObject()->SetActive(true);
    thermsOfUseButton->gameObject()->SetActive(true);
    // Both buttons stay hidden with or without a tournament.
    for (Engine::UI::Button* hidden : {privacySettingsButton.get(), consentSettingsButton.get()})
        if (hidden) hidden->gameObject()->SetActive(false);
}

void SettingsPopup::Start() {
    // After the switches' own widgets have raised their first values: only the player's changes
    // come here.
    musicToggle->onValueChanged.AddListener(this, &SettingsPopup::OnMusicChanged);
    soundsToggle->onValueChanged.AddListener(this, &SettingsPopup::OnSoundsChanged);
}

void SettingsPopup::InternalShow() {
    // Set without notifying, since OnMusicChanged would otherwise play a click, send an analytics
    // event and save although the player touched nothing. A switch never stored counts as on; a
    // stored value other than 1 counts as off.
    Widgets::InvertedToggleEvent::SetWithoutNotify(musicToggle.get(),
                                                   PlayerPrefs::GetInt(Constants::MusicOnOff, 1) == 1);
    Widgets::InvertedToggleEvent::SetWithoutNotify(soundsToggle.get(),
                                                   PlayerPrefs::GetInt(Constants::SfxOnOff, 1) == 1);
    // The silent setters run no handler, so the labels have to be brought up to date here.
    RefreshSwitchLabels();
}

// Reads the toggles and not PlayerPrefs, so a handler may call it before it has stored the new
// value.
void SettingsPopup::RefreshSwitchLabels() {
    musicText->SetText(OnOffText(musicToggle->isOn()));
    soundsText->SetText(OnOffText(soundsToggle->isOn()));
}

void SettingsPopup::OnMusicChanged(bool on) {
    Widgets::PlayClick();
    SendSettingsAction(on ? "music_on" : "music_off");
    // The switch says "on" while the manager takes "mute", hence the negation. Without a sound
    // manager the choice is still stored.
    if (auto* sound = Sound::Managers::SoundManager::instance()) sound->SetMuteMusic(!on);
    RefreshSwitchLabels();
    PlayerPrefs::SetInt(Constants::MusicOnOff, on ? 1 : 0);
    PlayerPrefs::Save();
}

void SettingsPopup::OnSoundsChanged(bool on) {
    SendSettingsAction(on ? "sounds_on" : "sounds_off");
    // Muting comes before the click sound here, unlike in OnMusicChanged, because the click itself
    // depends on this switch.
    if (auto* sound = Sound::Managers::SoundManager::instance()) sound->SetMuteSFX(!on);
    Widgets::PlayClick(); // heard only when the sounds are on now
    RefreshSwitchLabels();
    PlayerPrefs::SetInt(Constants::SfxOnOff, on ? 1 : 0);
    PlayerPrefs::Save();
}

void SettingsPopup::StoreSwitches() const {
    PlayerPrefs::SetInt(Constants::MusicOnOff, musicToggle->isOn() ? 1 : 0);
    PlayerPrefs::SetInt(Constants::SfxOnOff, soundsToggle->isOn() ? 1 : 0);
    PlayerPrefs::Save();
}

// Stores both switches once more as they stand when the popup is disabled. The toggles are checked
// because StoreSwitches reads them unguarded.
void SettingsPopup::OnDisable() {
    BasePopup::OnDisable();
    if (musicToggle && soundsToggle) StoreSwitches();
}

IPopup* SettingsPopup::SetContentState(PopupContentState state) {
    // In the normalized position 1 is the top and 0 the bottom.
    if (Engine::UI::ScrollRect* scroll = scroller.get()) scroll->SetVerticalNormalizedPosition(1);
    return BasePopup::SetContentState(state);
}

void SettingsPopup::OnRateUs() {
    SendSettingsAction("goto_market_page");
    Widgets::PlayClick();
    Utils::CommonUtils::GotoAppMarketRateUpPage();
}

void SettingsPopup::OnEditName() {
    Widgets::PlayClick();
    PopupsManager* popups = PopupsManager::instance();
    // Without a popups manager, or when no popup comes back, the tap only makes its click.
    if (BasePopup* popup = popups ? popups->AddPopup(PopupTypes::AskNamePopup) : nullptr) popup->Show();
}

void SettingsPopup::SwitchLanguage() {
    Widgets::PlayClick();
    PopupsManager* popups = PopupsManager::instance();
    BasePopup* popup = popups ? popups->AddPopup(PopupTypes::SelectLanguagePopup) : nullptr;
    if (!popup) return;
    // The language popup keeps the callback for its own lifetime, so it holds a Ref instead of a
    // bare this; a pick that arrives after the settings popup is gone does nothing.
    const Engine::Ref<SettingsPopup> self(this);
    popup->SetCloseCallback([] {});
    // Both callbacks are in place before Show, so no pick can come in unheard.
    popup->SetCustomActionCallback([self](const std::string& index) {
        if (SettingsPopup* settings = self.get()) settings->OnLanguagePicked(index);
    });
    popup->Show();
}

void SettingsPopup::OnLanguagePicked(const std::string& indexText) {
    // Sent before the text is checked, so a pick that is refused below is counted as well.
    SendSettingsAction("change_language");
    int index = 0;
    const auto [end, error] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
    // The whole text must be one decimal number that fits an int. "12a" stops at the "a", so end
    // is short of the text's end and the pick is refused; an empty or too large number sets error.
    if (error != std::errc() || end != indexText.data() + indexText.size()) {
        Engine::Debug::LogError("SettingsPopup: the language pick \"" + indexText +
                                "\" is not a number; the language stays");
        return;
    }
    auto& languages = StringTableService::Instance();
    // With five languages "4" is kept, while "5" and "-1" both become 0.
    if (index < 0 || index >= static_cast<int>(languages.AvailableLocales().size())) index = 0;
    languageIndex = index;
    PlayerPrefs::SetInt(Constants::SelectedLanguage, index);
    PlayerPrefs::Save();
    languages.SelectLocale(index);
    // The on and off words come from the localization, so they are fetched again after the new
    // locale is selected. The custom action goes last, when its receiver finds the language both
    // stored and selected.
    RefreshSwitchLabels();
    CustomAction(LangChangeAction);
}

} // namespace Kestrim::Pazzim::UI::Popups
