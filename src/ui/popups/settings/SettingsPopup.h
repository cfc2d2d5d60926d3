#pragma once
// The settings popup (SettingsPopup, SettingsTabletPopup): the music and sound switches, the
// language choice (through the language popup), the player's name for tournaments (through the
// ask-name popup, shown only while tournaments are on), the rate-the-game button, the privacy and
// terms links opened in the system browser, and the version. A language change raises the custom
// action "LangChange", on which the requester refreshes the current screen's texts.
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/popups/BasePopup.h"
#include "ui/widgets/InvertedToggleEvent.h"

#include <string>

namespace Kestrim::Pazzim::UI::Popups {

class SettingsPopup : public BasePopup {
public:
    static constexpr const char* LangChangeAction = "LangChange";

    Engine::Ref<Engine::UI::Button> privacyPolicyButton, thermsOfUseButton, privacySettingsButton,
        consentSettingsButton, editNameButton, rateUsButton;
    Engine::Ref<Engine::UI::Text> editName; // the edit-name button's label
    Engine::Ref<Engine::UI::ScrollRect> scroller;
    Engine::Ref<Engine::UI::Toggle> musicToggle, soundsToggle;
    Engine::Ref<Engine::UI::Text> musicText, soundsText; // "On" / "Off" beside each switch
    Engine::Ref<Engine::UI::Text> version;
    Engine::Color disabledName{0.6f, 0.58f, 0.68f, 1}; // the edit-name label while it cannot be used
    int languageIndex = -1; // the selected language's place in the list of available languages

    SettingsPopup();

    // The language button: opens the language popup, whose picks come to OnLanguagePicked.
    void SwitchLanguage();
    // A pick of the language popup, the index as decimal text. An index at or beyond the number of
    // languages (or below 0) becomes 0; a text that is not a number changes nothing.
    void OnLanguagePicked(const std::string& indexText);

    void InternalShow() override;
    IPopup* SetContentState(PopupContentState state) override; // scrolled to the top first
    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void LayOutButtons(); // without tournaments the edit-name button goes and the rest move up
    void OnMusicChanged(bool on);
    void OnSoundsChanged(bool on);
    void RefreshSwitchLabels();
    void OnRateUs();
    void OnEditName();
    void StoreSwitches() const;
};

} // namespace Kestrim::Pazzim::UI::Popups
