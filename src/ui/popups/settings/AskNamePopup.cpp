/*
 * Turns the entry's text into a tournament name and sends it off as a single rename request.
 * NameOf is the one rule for what counts as a name: OnTextChanged uses it to switch the button,
 * Change uses it again for the value it sends. Every path out of a started change ends with the
 * preloader hidden.
 */
#include "ui/popups/settings/AskNamePopup.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"
#include "engine/text/Font.h"
#include "player/tournaments/TournamentsManager.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsUtil.h"
#include "ui/popups/PopupsManager.h"
#include "ui/widgets/ButtonState.h"
#include "ui/widgets/UiSounds.h"

namespace Kestrim::Pazzim::UI::Popups {
namespace {
using Tamrook::Analytics::AnalyticsEvent;
using Tamrook::Analytics::AnalyticsUtil;

// Covers ASCII whitespace, the Unicode spaces and line separators, and the invisible U+200B and
// U+FEFF, so an entry that only looks empty gives no name.
bool IsBlank(char32_t c) {
    return c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200B) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000 || c == 0xFEFF;
}

void HidePreloader() {
    if (PopupsManager* popups = PopupsManager::instance()) popups->HideGamePreloader();
}
} // namespace

// Works on decoded characters, so the limit counts characters and the cut can't split a UTF-8
// sequence. Trimming comes first, so leading blanks use up none of the 20: three blanks, "Ann" and
// a blank give "Ann".
std::string AskNamePopup::NameOf(const std::string& text) {
    const std::u32string chars = Engine::Fonts::DecodeUtf8(text);
    size_t begin = 0, end = chars.size();
    while (begin < end && IsBlank(chars[begin]))
        ++begin;
    while (end > begin && IsBlank(chars[end - 1]))
        --end;
    std::u32string name = chars.substr(begin, end - begin);
    if (name.size() > static_cast<size_t>(MaxNameLength)) name.resize(MaxNameLength);
    return Engine::Fonts::EncodeUtf8(name);
}

void AskNamePopup::Deserialize(Engine::TemplateReader& r) {
    BasePopup::Deserialize(r);
    r.Required("inputField", inputField);
    r.Required("changeButton", changeButton);
}

void AskNamePopup::Awake() {
    inputField->characterLimit = MaxNameLength;
    inputField->onValueChanged.AddListener(this, &AskNamePopup::OnTextChanged);
    changeButton->onClick.AddListener(this, &AskNamePopup::Change);
}

void AskNamePopup::InternalShow() {
    AnalyticsUtil::SendEvent(AnalyticsEvent::EventShowInterface,
                             {{AnalyticsEvent::ParameterInterface, "ask_name"}});
    AnalyticsUtil::SendEvent(AnalyticsEvent::EventAMPopup,
                             {{AnalyticsEvent::ParameterPopupId, "ask_name"},
                              {AnalyticsEvent::ParameterShowReason, "tournament_registration"},
                              {AnalyticsEvent::ParameterAction, "show"}});
    OnTextChanged(inputField->text()); // an empty entry: not usable
}

void AskNamePopup::OnTextChanged(std::string text) {
    Widgets::SetUsable(changeButton.get(), !NameOf(text).empty());
}

void AskNamePopup::Change() {
    const std::string name = NameOf(inputField->text());
    // Typing during a request can make the button usable again through OnTextChanged, so pending_
    // is what stops a second request.
    if (name.empty() || pending_) return;
    Widgets::PlayClick();
    pending_ = true;
    Widgets::SetUsable(changeButton.get(), false);
    if (PopupsManager* popups = PopupsManager::instance()) popups->ShowGamePreloader();
    auto* tournaments = Tamrook::Tournaments::TournamentsManager::instance();
    // Without a manager no answer would ever come, so the change finishes here, or the preloader
    // would stay up.
    if (!tournaments) return OnAnswer();
    // The popup may be gone when the answer arrives. The callback then finds null in self and just
    // hides the preloader.
    const Engine::Ref<AskNamePopup> self(this);
    tournaments->ChangeName(
        [self](bool, const nlohmann::ordered_json&) {
            if (AskNamePopup* popup = self.get())
                popup->OnAnswer();
            else
                HidePreloader();
        },
        name);
}

void AskNamePopup::OnAnswer() {
    pending_ = false;
    HidePreloader();
    Close();
}

} // namespace Kestrim::Pazzim::UI::Popups
