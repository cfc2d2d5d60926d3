#pragma once
// The event popup (types EventPopup and EventTabletPopup): the running event's picture cut into
// nine pieces, each one of the event's puzzles. A solved puzzle's piece is gone, so the picture
// shows through; tapping a piece opens the play-event popup for its puzzle. When all nine are
// solved the player claims the event's coin reward, once per event title: the coins fly, and the
// claimed mark is stored with the coins when they arrive (CoinFlows::ClaimEventReward), so that a
// claim cut short by a crash is still there to claim, and one never pays twice. Template values:
// "previewImage" (a PuzzleItemPreviewSetter), "informer", "progressSlider" or "progressFill",
// "progress", "reward", "timer", "ClaimButton", "claimLabel" (optional: "Claim", or "Completed"
// once claimed), "coin", "pieces" and "buttons" (nine each, in the order of the event's puzzles),
// "timerSecond". Piece buttons call the actions "Piece1" to "Piece9"; the claim button "Claim".
#include "content/catalog/CatalogDocuments.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "ui/popups/BasePopup.h"
#include "ui/popups/achievements/RowProgress.h"
#include "ui/widgets/images/PuzzleItemPreviewSetter.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Kestrim::Pazzim::UI::Popups {

class EventPopup : public BasePopup {
public:
    static constexpr int PieceCount = 9;
    static constexpr const char* InformerAppliedKey = "eventInformerApplyed";

    Engine::Ref<Widgets::PuzzleItemPreviewSetter> previewImage;
    Engine::Ref<Engine::GameObject> informer;
    RowProgress progressBar; // "progressSlider" (or "progressFill") with the "progress" label
    Engine::Ref<Engine::UI::Text> reward, timer, claimLabel;
    Engine::Ref<Engine::UI::Button> ClaimButton;
    Engine::Ref<Engine::GameObject> coin; // where the flying coins start
    std::vector<Engine::Ref<Engine::UI::Image>> pieces;
    std::vector<Engine::Ref<Engine::UI::Button>> buttons;
    std::optional<Data::JSONEvent> currentEvent;
    float timerSecondCounter = 0;
    float timerSecond = 1;

    // Event titles whose claim is in the air, process-wide.
    static inline std::set<std::string> ClaimsInFlight;

    // "1h 02m 05s": hours, then minutes and seconds with a leading 0 below 10 (seconds rounded up).
    static std::string FormatTime(double seconds);
    // The key of an event puzzle's solved mark: "event_" + date + "_" + id.
    static std::string SolvedKey(const Data::JSONEvent& event, const Data::JSONPuzzle& puzzle);

    EventPopup();

    void InternalShow() override;
    void OnPieceClick(int position);
    void OnClaimClick();
    int Solved() const { return solved; }

    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void Update() override; // the time left, once a second

private:
    void UpdateClaimButton();
    void RefreshTimer();
    int solved = 0;
};

} // namespace Kestrim::Pazzim::UI::Popups
