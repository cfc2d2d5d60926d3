/*
 * Adds the tour's stops for the start-puzzle popup, three for each device kind. A stop first
 * writes which difficulties of one fixed puzzle are completed, goes to the packs screen, opens the
 * popup and may tap a difficulty; on leaving it removes the popup and deletes those completion
 * marks. The marks live in PlayerPrefs, so they must be written before the popup opens.
 */
#include "ui/popups/start/StartPopupTour.h"

#include "common/tour/Tour.h"
#include "engine/prefs/PlayerPrefs.h"
#include "ui/harness/HarnessContent.h"
#include "ui/harness/PopupDataCommands.h"
#include "ui/navigation/ScreenNavigationManager.h"
#include "ui/popups/PopupsManager.h"
#include "ui/popups/start/StartPuzzlePopup.h"

namespace Kestrim::Pazzim::UI::Popups {
namespace {
using Core::Managers::PuzzlesManager;
using Tour::Stage;

PuzzlesManager::PuzzlePtr TourPuzzle() {
    // Takes the fifth puzzle of the first main pack that has at least five, so the stops show the
    // same puzzle for the same catalog. Without such a pack the result is null.
    for (const auto& pack : Harness::EnsureCatalog().PuzzlesPacks())
        if (pack->IsMainPack() && pack->puzzles.size() > 4) return pack->puzzles[4];
    return nullptr;
}

PopupTypes StartType(const Stage& stage) {
    return stage.tablet ? PopupTypes::StartPuzzleTabletPopup : PopupTypes::StartPuzzlePopup;
}

StartPuzzlePopup* OpenStartPopup(PopupTypes type) {
    // Null when no popup of this type is open or it is of another class; the callers check for
    // that.
    return dynamic_cast<StartPuzzlePopup*>(OpenPopupOfType(type));
}

// The puzzle is completed at the difficulties below `below` and at no other.
void MarkCompleted(int below) {
    // With below = 2, difficulties 0 and 1 are stored as completed and the keys from 2 up are
    // deleted, so marks left by an earlier stop do not show through.
    const auto puzzle = TourPuzzle();
    if (!puzzle) return;
    for (int d = 0; d < StartPuzzlePopup::Difficulties; ++d)
        if (d < below)
            Engine::PlayerPrefs::SetInt(StartPuzzlePopup::CompletionKey(*puzzle, d), 1);
        else
            Engine::PlayerPrefs::DeleteKey(StartPuzzlePopup::CompletionKey(*puzzle, d));
    Engine::PlayerPrefs::Save(); // the next tour starts from the same stored values
}

// chosen: the difficulty tapped after opening (-1: the popup's own choice); completed: how many
// of the lower difficulties are done.
void AddStop(const std::string& name, bool tablet, int chosen, int completed) {
    // Type, choice and completion are captured by copy, since the hooks run long after this
    // function has returned.
    const PopupTypes type = tablet ? PopupTypes::StartPuzzleTabletPopup : PopupTypes::StartPuzzlePopup;
    Tour::Add({.name = name,
               .order = Tour::Order::Popups,
               .applies = [tablet](const Stage& stage) { return stage.tablet == tablet; },
               .show =
                   [type, chosen, completed](const Stage& stage) {
                       Harness::EnsureImageLoader();
                       MarkCompleted(completed);
                       if (ScreenNavigationManager* navigation = ScreenNavigationManager::instance())
                           navigation->Goto(PacksState(stage.tablet), "tour");
                       OpenConfiguredPopup(type, TourPuzzle(), {});
                       // The tap goes through the popup's own click handler. A value of -1 skips
                       // it and leaves the popup's first choice in place.
                       if (StartPuzzlePopup* popup = OpenStartPopup(type); popup && chosen >= 0)
                           popup->OnDiffClick(chosen);
                   },
               .ready =
                   [type] {
                       const StartPuzzlePopup* popup = OpenStartPopup(type);
                       // Ready only when both the mask texture and the preview image are there, so
                       // the stop is not taken with a half-loaded picture.
                       return popup && popup->MaskTexture() && popup->previewImage->IsImageSet();
                   },
               .settleFrames = 40,
               .hide =
                   [](const Stage& stage) {
                       if (PopupsManager* popups = PopupsManager::instance())
                           popups->RemovePopup(StartType(stage));
                       // Zero deletes the marks of all difficulties, so the next stop starts with
                       // none.
                       MarkCompleted(0);
                   }});
}
} // namespace

void RegisterStartPopupTour() {
    for (bool tablet : {false, true}) {
        const std::string type = tablet ? "StartPuzzleTabletPopup" : "StartPuzzlePopup";
        // The type name already tells phone and tablet apart here; the two names below need the
        // "_tablet" ending to stay distinct.
        AddStop("popup_" + type, tablet, -1, 0);
        AddStop("start_popup_normal" + std::string(tablet ? "_tablet" : ""), tablet, 1, 0);
        // Nothing is tapped: the two lower difficulties are marked completed, and the popup
        // chooses by itself.
        AddStop("start_popup_hard" + std::string(tablet ? "_tablet" : ""), tablet, -1, 2);
    }
}

} // namespace Kestrim::Pazzim::UI::Popups
