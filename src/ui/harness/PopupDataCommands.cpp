/*
 * Opens popups with a model, data values and recording callbacks, and reports what those callbacks
 * recorded. A request is parsed once, when its command is made, and the returned lambda carries
 * the parsed values through the frames. Opening goes through OpenConfiguredPopup to Configure,
 * whose callbacks append to the one list behind RecordedPopupAnswers. Answer joins that list to
 * the UI state for all three commands.
 */
#include "ui/harness/PopupDataCommands.h"

#include "common/Constants.h"
#include "engine/core/ProcessState.h"
#include "engine/driver/DriverRequest.h"
#include "engine/prefs/PlayerPrefs.h"
#include "ui/harness/HarnessCommands.h"
#include "ui/harness/HarnessContent.h"
#include "ui/popups/PopupsManager.h"

namespace Kestrim::Pazzim::UI {
namespace {
using Engine::Driver::BadArgument;
using Engine::Driver::Outcome;
using json = nlohmann::json;

constexpr int kDefaultFrames = 120;

// Reports a bad type by throwing, not through an Outcome, because it runs while the command is
// being made, before any frame.
PopupTypes TypeArgument(const json& request) {
    const auto type = ParsePopupType(Engine::Driver::TextArgument(request, "type"));
    if (!type) throw BadArgument("'type' must name a popup type");
    return *type;
}

// The data members as the values a requester would hand over.
PopupData DataArgument(const json& request) {
    PopupData data;
    const auto it = request.find("data");
    if (it == request.end()) return data;
    if (!it->is_object()) throw BadArgument("'data' must be an object");
    // nlohmann::json keeps object members sorted by key, so the values are collected, and later
    // set, in key order and not in the order the request wrote them.
    for (const auto& [key, value] : it->items()) {
        // std::any gives a value back only as the exact type stored, so the branch taken matters
        // to the popup: true is stored as bool, 40 as int and 2.5 as double. 3000000000 does not
        // fit an int and falls through to double.
        if (value.is_boolean())
            data.emplace_back(key, value.get<bool>());
        else if (value.is_number_integer() && value >= INT32_MIN && value <= INT32_MAX)
            data.emplace_back(key, value.get<int>());
        else if (value.is_number())
            data.emplace_back(key, value.get<double>());
        else if (value.is_string())
            data.emplace_back(key, value.get<std::string>());
        else
            throw BadArgument("'data." + key + "' must be a number, a text or a flag");
    }
    return data;
}

void Record(const std::string& answer) {
    RecordedPopupAnswers().push_back(answer);
}

// Show comes last, so the callbacks, model and data are all in place when the popup appears. Each
// callback holds its own copy of the type name, since it runs after this function has returned.
void Configure(BasePopup* popup, const Core::Managers::PuzzlesManager::PuzzlePtr& puzzle,
               const PopupData& data) {
    const std::string type = ToString(popup->popupType);
    popup->SetAcceptCallback([type] { Record("accept:" + type); })
        ->SetRejectCallback([type] { Record("reject:" + type); })
        ->SetCancelCallback([type] { Record("cancel:" + type); })
        ->SetCustomActionCallback(
            [type](const std::string& action) { Record("custom:" + type + ":" + action); });
    // Popups that are cached get no close callback here, so no "close:" entry is recorded for them
    // by this code.
    if (!popup->IsCached()) popup->SetCloseCallback([type] { Record("close:" + type); });
    if (puzzle) popup->SetModel(puzzle);
    for (const auto& [key, value] : data)
        popup->SetData(key, value);
    popup->Show();
}

// The list is copied whole and not emptied, so successive answers repeat the earlier entries.
json Answer() {
    json state = DescribeUiState();
    state["answers"] = RecordedPopupAnswers();
    return state;
}

Engine::Driver::Command Open(const json& request) {
    const PopupTypes type = TypeArgument(request);
    const auto data = DataArgument(request);
    const int frames =
        Engine::Driver::IntArgument(request, "frames", kDefaultFrames, 0, Engine::Driver::kMaxFrames);
    // The win's bookkeeping before the picture popup opens: the reward kept until it is paid.
    const int kept = Engine::Driver::IntArgument(request, "lastReward", -1, 0, 1000000000);
    if (kept >= 0) {
        Engine::PlayerPrefs::SetInt(Constants::LastReward, kept);
        Engine::PlayerPrefs::Save();
    }
    Core::Managers::PuzzlesManager::PuzzlePtr puzzle;
    if (request.contains("puzzle")) {
        const std::string uid = Engine::Driver::TextArgument(request, "puzzle");
        puzzle = Harness::FindPuzzle(uid);
        if (!puzzle) throw BadArgument("'puzzle': no puzzle of the catalog has the uid \"" + uid + "\"");
        Harness::EnsureImageLoader();
    }
    // The popup is requested on frame 0 only, then polled, because an archive popup may be
    // configured in a later callback. By default the command gives up at frame 120.
    return [type, data, frames, puzzle](const json&, int frame) {
        PopupsManager* popups = PopupsManager::instance();
        if (!popups) return Outcome::Fail("failed", "no PopupsManager: run with --ui-harness (or the game)");
        if (frame == 0) OpenConfiguredPopup(type, puzzle, data);
        if (popups->IsPopupAdded(type)) return Outcome::Done(Answer());
        if (frame >= frames)
            return Outcome::Fail("failed",
                                 std::string(ToString(type)) + " did not open (the error log says why)");
        return Outcome::Wait();
    };
}

Engine::Driver::Command Data(const json& request) {
    const PopupTypes type = TypeArgument(request);
    const auto data = DataArgument(request);
    return [type, data](const json&, int) {
        // Fails at once when the popup is not open, with no waiting. The values go to the popup as
        // it stands: its callbacks and model are left alone and Show is not called again.
        BasePopup* popup = OpenPopupOfType(type);
        if (!popup) return Outcome::Fail("notFound", std::string("no ") + ToString(type) + " is open");
        for (const auto& [key, value] : data)
            popup->SetData(key, value);
        return Outcome::Done(Answer());
    };
}
} // namespace

// The archive callback captures copies of the puzzle and data, so it does not depend on this
// call's arguments still existing. Without a manager, or when the direct AddPopup gives null,
// nothing happens and nothing is returned; callers check IsPopupAdded afterwards.
void OpenConfiguredPopup(PopupTypes type, Core::Managers::PuzzlesManager::PuzzlePtr puzzle, PopupData data) {
    PopupsManager* popups = PopupsManager::instance();
    if (!popups) return;
    if (RequestedThrough(type) == PopupSource::Archive)
        popups->AddPopup(type, [puzzle, data](BasePopup* popup) { Configure(popup, puzzle, data); });
    else if (BasePopup* popup = popups->AddPopup(type))
        Configure(popup, puzzle, data);
}

BasePopup* OpenPopupOfType(PopupTypes type) {
    const PopupsManager* popups = PopupsManager::instance();
    // Checked first because the cached list can also hold popups that are not open.
    if (!popups || !popups->IsPopupAdded(type)) return nullptr;
    for (BasePopup* popup : popups->CachedPopups())
        if (popup->popupType == type) return popup;
    return nullptr;
}

// One list for the whole process, created on first use. It is returned by reference so that
// callbacks can append to it and the function given to ProcessState can clear it.
std::vector<std::string>& RecordedPopupAnswers() {
    static std::vector<std::string> answers;
    return answers;
}

void RegisterPopupDataCommands() {
    Engine::ProcessState::Add("PopupDataCommands answers", [] { RecordedPopupAnswers().clear(); });
    Engine::Driver::RegisterCommand("popup_open", Open);
    Engine::Driver::RegisterCommand("popup_data", Data);
    Engine::Driver::RegisterCommand("popup_answers", [](const json&) -> Engine::Driver::Command {
        return [](const json&, int) { return Outcome::Done(Answer()); };
    });
}

} // namespace Kestrim::Pazzim::UI
