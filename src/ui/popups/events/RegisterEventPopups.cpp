/*
 * Registers the two event popup controllers, a clear of the claims in flight, and the tour stops
 * that show both popups in fixed states. A stop's prepare hook goes through MarkSolved, which pins
 * the clock by way of TourEvent and rewrites the solved marks in PlayerPrefs. Its ready hook then
 * waits for the preview picture, and Tidy takes the marks away and lets the system clock run
 * again. The clock and the preferences are shared by the whole process, so a stop that skipped
 * Tidy would leave both changed for whatever runs next.
 */
#include "ui/popups/events/RegisterEventPopups.h"

#include "engine/core/Clock.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Template.h"
#include "player/economy/CoinFlows.h"
#include "ui/harness/HarnessContent.h"
#include "ui/harness/PopupDataCommands.h"
#include "ui/popups/events/EventPopup.h"
#include "ui/popups/events/PlayEventPopup.h"
#include "ui/tour/UiTourStops.h"

namespace Kestrim::Pazzim::UI::Popups {
namespace {
using Engine::PlayerPrefs;

// Inside the bundled catalog's event of 2027, on a Wednesday afternoon.
const Engine::DateTime kTourNow{2027, 3, 10, 14, 57, 55};

// The clock is set before the catalog is asked, so the lookup runs at the pinned time and not on
// today's date. The result can still be empty, and both callers check for that.
std::optional<Data::JSONEvent> TourEvent() {
    Engine::Clock::SetNow(kTourNow);
    Harness::EnsureImageLoader();
    return Harness::EnsureCatalog().GetCurrentEvent();
}

// The first `solved` puzzles of the event marked solved (in memory: nothing is saved).
void MarkSolved(int solved) {
    // This call pins the clock as well, even when solved is 0; Tidy depends on knowing that.
    const auto event = TourEvent();
    if (!event) return;
    // Every puzzle is written or cleared, so marks of an earlier stop can't linger. With solved =
    // 4 and nine puzzles, indexes 0 to 3 are set and 4 to 8 are deleted.
    for (size_t i = 0; i < event->puzzles.size(); ++i)
        if (static_cast<int>(i) < solved)
            PlayerPrefs::SetInt(EventPopup::SolvedKey(*event, event->puzzles[i]), 1);
        else
            PlayerPrefs::DeleteKey(EventPopup::SolvedKey(*event, event->puzzles[i]));
    // The claim mark and the informer's key go too, so a stop doesn't inherit them from an earlier
    // run.
    PlayerPrefs::DeleteKey(event->title + "_claimed");
    PlayerPrefs::DeleteKey(EventPopup::InformerAppliedKey);
}

// The order matters: MarkSolved(0) pins the clock again through TourEvent, so the system clock has
// to be restored after it.
void Tidy(const Tour::Stage&) {
    MarkSolved(0);
    Engine::Clock::UseSystemClock();
}

// False while the popup isn't open, is of another class or has no preview widget, so the hook can
// be asked again until the picture is there.
template <class Popup> bool PictureShown(PopupTypes type) {
    const auto* popup = dynamic_cast<const Popup*>(OpenPopupOfType(type));
    return popup && popup->previewImage && popup->previewImage->IsImageSet();
}

// The hooks run after this function has returned, so they capture tablet, solved and type by
// value.
void AddEventStop(bool tablet, int solved, const std::string& suffix) {
    PopupStopHooks hooks;
    hooks.applies = [tablet](const Tour::Stage& stage) { return stage.tablet == tablet; };
    hooks.prepare = [solved](const Tour::Stage&) { MarkSolved(solved); };
    const PopupTypes type = tablet ? PopupTypes::EventTabletPopup : PopupTypes::EventPopup;
    hooks.ready = [type] { return PictureShown<EventPopup>(type); };
    hooks.tidy = Tidy;
    AddPopupStop(type, hooks, suffix);
}

void AddPlayEventStop() {
    PopupStopHooks hooks;
    hooks.prepare = [](const Tour::Stage&) { MarkSolved(2); };
    hooks.open = [](PopupTypes type) {
        const auto event = TourEvent();
        // Index 2 needs at least three puzzles; with fewer, nothing is opened.
        if (!event || event->puzzles.size() < 3) return;
        // MarkSolved(2) marked indexes 0 and 1, so this is the first puzzle not yet solved.
        const Data::JSONPuzzle& puzzle = event->puzzles[2];
        auto model = std::make_shared<Models::PuzzleItemModel>(puzzle.id);
        model->SetEventIdentity(event->date);
        // The model gets the puzzle's own preset as its single difficulty.
        model->difficulties = {puzzle.preset};
        OpenConfiguredPopup(type, model, {{"event", event->title}});
    };
    hooks.ready = [] { return PictureShown<PlayEventPopup>(PopupTypes::PlayEventPopup); };
    hooks.tidy = Tidy;
    AddPopupStop(PopupTypes::PlayEventPopup, hooks);
}

} // namespace

void RegisterEventPopups() {
    using Engine::ComponentRegistry::Add;
    Add<EventPopup>("EventPopup");
    Add<PlayEventPopup>("PlayEventPopup");
    Engine::ProcessState::Add("EventPopup.ClaimsInFlight", [] { EventPopup::ClaimsInFlight.clear(); });
    // Four stops come out of this loop: phone and tablet, each with four puzzles solved and with
    // PieceCount solved. The suffix tells the two stops of one popup type apart.
    for (const bool tablet : {false, true}) {
        AddEventStop(tablet, 4, "");
        AddEventStop(tablet, EventPopup::PieceCount, "_complete");
    }
    AddPlayEventStop();
}

} // namespace Kestrim::Pazzim::UI::Popups
