/*
 * Presents one event puzzle with its picture and piece count, and starts it. The model and the
 * event title have to arrive through SetModel and SetData before the show, because InternalShow
 * reads both. The picture loads separately and is retried while the popup is open. Play stores the
 * puzzle's uid and then either puts up a connection popup or leaves for the loading screen.
 */
#include "ui/popups/events/PlayEventPopup.h"

#include "common/Constants.h"
#include "common/MainFlags.h"
#include "common/localization/Localized.h"
#include "common/sound/SoundManager.h"
#include "content/UrlGenerator.h"
#include "content/catalog/PuzzlesManager.h"
#include "content/images/ImageLoader.h"
#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Template.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsUtil.h"
#include "ui/navigation/ScreenNavigationManager.h"
#include "ui/popups/PopupsManager.h"
#include "ui/screens/loading/LoadingScreen.h"
#include "ui/screens/packs/PuzzlesPacksScreenFlags.h"

#include <cctype>

namespace Kestrim::Pazzim::UI::Popups {
namespace {
using Tamrook::Analytics::AnalyticsEvent;
using Tamrook::Analytics::AnalyticsUtil;

void SetText(const Engine::Ref<Engine::UI::Text>& label, const std::string& text) {
    if (Engine::UI::Text* l = label.get()) l->SetText(text);
}

} // namespace

// Reads the last two characters as columns and rows: "field_45" gives 4 * 5 = 20. The result is 0,
// meaning unknown, when the name is too short, starts with "mix_", or has a third digit before
// those two, as in "field_110", where the split would be ambiguous.
int PlayEventPopup::PieceCountOf(const std::string& layout) {
    if (layout.size() < 3) return 0;
    const char columns = layout[layout.size() - 2], rows = layout[layout.size() - 1];
    const char before = layout[layout.size() - 3];
    // The casts are needed because isdigit is undefined for negative values, which a plain char
    // can hold.
    if (!std::isdigit(static_cast<unsigned char>(columns)) ||
        !std::isdigit(static_cast<unsigned char>(rows)) || std::isdigit(static_cast<unsigned char>(before)) ||
        layout.rfind("mix_", 0) == 0)
        return 0;
    return (columns - '0') * (rows - '0');
}

PlayEventPopup::PlayEventPopup() {
    RegisterAction("Play", [this] { OnPlayClick(); });
}

IPopup* PlayEventPopup::SetModel(std::any model) {
    auto* p = std::any_cast<std::shared_ptr<Models::PuzzleItemModel>>(&model);
    // A model of another type clears the puzzle instead of keeping the earlier one. LoadPicture
    // and OnPlayClick then do nothing.
    puzzle = p ? *p : nullptr;
    return this;
}

// Takes the title as a std::string or as a C string, with a null C string read as empty. Other
// keys and other types leave the title unchanged.
IPopup* PlayEventPopup::SetData(const std::string& key, std::any data) {
    if (key != "event") return this;
    if (auto* text = std::any_cast<std::string>(&data))
        eventName = *text;
    else if (auto* chars = std::any_cast<const char*>(&data))
        eventName = *chars ? *chars : "";
    return this;
}

void PlayEventPopup::InternalShow() {
    const auto* catalog = Core::Managers::PuzzlesManager::instance();
    if (!catalog || catalog->Events().events.empty()) return;
    currentEvent = catalog->GetCurrentEvent();
    // With no running event the texts stay as they are and no picture is requested.
    if (!currentEvent) return;
    AnalyticsUtil::SendEvent(AnalyticsEvent::EventAMPopup, {{AnalyticsEvent::ParameterPopupId, "play_event"},
                                                            {AnalyticsEvent::ParameterShowReason, "click"},
                                                            {AnalyticsEvent::ParameterAction, "show"}});
    SetText(buttonText, PlayText);
    SetText(title, eventName);
    SetText(difficulty, Tamrook::Localization::Localized("key_event_level"));
    const int count =
        puzzle && !puzzle->difficulties.empty() ? PieceCountOf(puzzle->difficulties.front()) : 0;
    if (Engine::UI::Text* label = pieces.get()) {
        std::string text = Tamrook::Localization::Localized("key_pieces");
        // Only the first "%d" is replaced: with 20 pieces, "%d pieces" becomes "20 pieces". A
        // translation without the mark is shown unchanged.
        if (const size_t at = text.find("%d"); at != std::string::npos)
            text.replace(at, 2, std::to_string(count));
        label->SetText(text);
        // A count of 0 means the layout's name gave no number, so the label is hidden instead of
        // claiming 0 pieces.
        label->gameObject()->SetActive(count > 0);
    }
    // Scheduled instead of called directly, so that this show can finish before loading begins.
    Invoke("LoadPicture", LoadDelaySeconds, [this] { LoadPicture(); });
}

void PlayEventPopup::LoadPicture() {
    Widgets::PuzzleItemPreviewSetter* preview = previewImage.get();
    if (!preview || !puzzle) return;
    const Engine::Ref<PlayEventPopup> self(this);
    // Tried again a second later, as often as it takes, while the popup is open.
    preview->SetImage(
        Support::UrlGenerator::GetImageUrl(*puzzle, false), false, false, true, 0, nullptr, [self] {
            // An inactive or destroyed popup schedules nothing more, which is what ends the
            // retries after closing.
            if (PlayEventPopup* popup = self.get(); popup && popup->gameObject()->activeInHierarchy())
                popup->Invoke("LoadPicture", RetrySeconds, [popup] { popup->LoadPicture(); });
        });
}

void PlayEventPopup::OnPlayClick() {
    if (!puzzle) return;
    // Stored and saved ahead of the connection test, so the choice is kept even when play cannot
    // start yet.
    Engine::PlayerPrefs::SetString(Constants::CurrentEventPuzzle, puzzle->uid);
    Engine::PlayerPrefs::Save();
    const auto* images = Core::Managers::ImageLoader::instance();
    const bool offline = Engine::Device::internetReachability() == Engine::NetworkReachability::NotReachable;
    PopupsManager* popups = PopupsManager::instance();
    // Being offline stops play only if this puzzle's picture is not loaded yet. A missing image
    // loader counts as not loaded.
    if (offline && !(images && images->IsLoaded(Support::UrlGenerator::GetImageUrl(*puzzle, false)))) {
        BasePopup* noConnection = popups ? popups->AddPopup(PopupTypes::BadConnectionPopup) : nullptr;
        if (!noConnection) return;
        const Engine::Ref<PlayEventPopup> self(this);
        // This popup stays open under the connection popup and raises its own action when that one
        // closes, provided it still exists.
        noConnection->SetCloseCallback([self] {
            if (self) self->CustomAction(NoConnectionAction);
        });
        noConnection->Show();
        return;
    }
    Screens::LoadingScreen::NextLevel = false;
    if (popups)
        popups->RemovePopup(MainFlags::IsIPad ? PopupTypes::EventTabletPopup : PopupTypes::EventPopup);
    Close();
    // Raised before the navigation, so that it is already set when the next screen starts.
    Screens::PuzzlesPacksScreenFlags::ReturnFromEvent = true;
    if (auto* navigation = ScreenNavigationManager::instance())
        navigation->Goto(MainScreensStates::LoadingScreenState, "button");
    if (auto* sound = Sound::Managers::SoundManager::instance()) sound->PlaySFX("click");
}

void PlayEventPopup::Deserialize(Engine::TemplateReader& reader) {
    BasePopup::Deserialize(reader);
    reader.Ref("previewImage", previewImage);
    reader.Ref("title", title);
    reader.Ref("difficulty", difficulty);
    reader.Ref("pieces", pieces);
    reader.Ref("buttonText", buttonText);
}

} // namespace Kestrim::Pazzim::UI::Popups
