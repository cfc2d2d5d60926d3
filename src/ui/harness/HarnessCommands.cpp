/*
 * Turns JSON requests from the driver into calls on the navigation, popup and UI managers, and
 * answers with a snapshot of their state. Each handler takes the request and a frame number: the
 * two that open something act on frame 0 and then only poll, while the others act and answer in
 * one call. The managers are looked up again on every call, so a handler reports a missing one as
 * a failure. The handlers keep nothing between calls, and nearly every success ends in
 * DescribeUiState.
 */
#include "ui/harness/HarnessCommands.h"

#include "engine/driver/Driver.h"
#include "ui/navigation/ScreenNavigationManager.h"
#include "ui/navigation/UIManager.h"
#include "ui/popups/PopupsManager.h"

namespace Kestrim::Pazzim::UI {
namespace {
using Engine::Driver::Outcome;
using json = nlohmann::json;

constexpr int kDefaultFrames = 60;

// A missing key gives an empty text, and a value that is not a string is turned into its JSON
// text. So {"state":3} becomes "3", which ParseScreenState accepts as an index and reads as
// LevelsPacksScreenState.
std::string Text(const json& request, const char* key) {
    const auto it = request.find(key);
    if (it == request.end()) return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// Anything but an integer, such as "90" or 1.5, falls back to kDefaultFrames.
int Frames(const json& request) {
    const auto it = request.find("frames");
    return it != request.end() && it->is_number_integer() ? it->get<int>() : kDefaultFrames;
}

// A null object becomes JSON null, so the key stays in the answer and shows that there is nothing
// there.
json Path(Engine::GameObject* object) {
    return object ? json(object->path()) : json();
}

Outcome NoManagers() {
    return Outcome::Fail("failed", "the UI managers do not exist: run with --ui-harness (or the game)");
}

// The change is requested once, on frame 0; later calls only compare CurrentState, so a slow
// transition is not started again. With the default limit, frames 0 to 59 may wait and frame 60
// gives up.
Outcome Goto(const json& request, int frame) {
    ScreenNavigationManager* navigation = ScreenNavigationManager::instance();
    if (!navigation) return NoManagers();
    const auto state = ParseScreenState(Text(request, "state"));
    if (!state) return Outcome::Fail("badArguments", "'state' must name a screen state");
    if (frame == 0) navigation->Goto(*state, request.value("reason", "driver"));
    // Tested before the limit, so a state reached on the last permitted frame still counts as
    // success.
    if (navigation->CurrentState == *state) return Outcome::Done(DescribeUiState());
    if (frame >= Frames(request))
        return Outcome::Fail("failed", std::string("the state is still ") +
                                           ToString(navigation->CurrentState) + " (the error log says why)");
    return Outcome::Wait();
}

Outcome OpenPopup(const json& request, int frame) {
    PopupsManager* popups = PopupsManager::instance();
    if (!popups) return NoManagers();
    const auto type = ParsePopupType(Text(request, "type"));
    if (!type) return Outcome::Fail("badArguments", "'type' must name a popup type");
    if (frame == 0) {
        // Created the way the type's requesters create it.
        if (RequestedThrough(*type) == PopupSource::Archive) {
            // The popup arrives through the callback here, so it is shown from there, and the
            // IsPopupAdded poll below finds out when it is open.
            popups->AddPopup(*type, [](BasePopup* popup) { popup->Show(); });
        } else if (BasePopup* popup = popups->AddPopup(*type)) {
            popup->Show();
        } else {
            // On the direct path a null popup is already the final result, so this fails at once
            // instead of waiting out the frames.
            return Outcome::Fail("failed",
                                 std::string("no ") + ToString(*type) + " (the error log says why)");
        }
    }
    if (popups->IsPopupAdded(*type)) return Outcome::Done(DescribeUiState());
    if (frame >= Frames(request))
        return Outcome::Fail("failed",
                             std::string(ToString(*type)) + " did not open (the error log says why)");
    return Outcome::Wait();
}

Outcome ClosePopup(const json& request, int) {
    PopupsManager* popups = PopupsManager::instance();
    if (!popups) return NoManagers();
    const auto type = ParsePopupType(Text(request, "type"));
    if (!type) return Outcome::Fail("badArguments", "'type' must name a popup type");
    // There is no polling after this: the answer describes the state right after the call.
    popups->RemovePopup(*type);
    return Outcome::Done(DescribeUiState());
}

Outcome Preloader(const json& request, int) {
    PopupsManager* popups = PopupsManager::instance();
    if (!popups) return NoManagers();
    // Leaving out "show" means true, so a bare ui_preloader raises the preloader.
    if (request.value("show", true))
        popups->ShowGamePreloader();
    else
        popups->HideGamePreloader();
    return Outcome::Done(DescribeUiState());
}

// The splash lies over everything until the first real screen closes it; a test screen does not.
Outcome Splash(const json& request, int) {
    UIManager* ui = UIManager::instance();
    if (!ui) return NoManagers();
    if (request.value("close", true)) ui->CloseSplash();
    return Outcome::Done({{"splash", static_cast<bool>(ui->splash)}});
}

// The handler is a template argument, so the factory lambda needs no captures. The factory ignores
// its request; arguments are parsed inside the handler, again on each call.
template <Outcome (*F)(const json&, int)> void Register(const char* name) {
    Engine::Driver::RegisterCommand(name, [](const json&) -> Engine::Driver::Command { return F; });
}
} // namespace

// The keys of a manager that does not exist are left out, not set to null. A reader can thus tell
// "no navigation manager" (no "screen" key) from "no current screen" ("screen" is null).
json DescribeUiState() {
    json state = json::object();
    if (const ScreenNavigationManager* navigation = ScreenNavigationManager::instance()) {
        state["state"] = ToString(navigation->CurrentState);
        state["prevState"] = ToString(navigation->PrevScreenState());
        BaseScreen* current = navigation->GetCurScreen();
        state["screen"] = Path(current ? current->gameObject() : nullptr);
        json screens = json::array();
        for (BaseScreen* screen : navigation->navScreens())
            screens.push_back(screen->gameObject()->name());
        state["screens"] = screens;
    }
    if (const PopupsManager* popups = PopupsManager::instance()) {
        json list = json::array();
        for (BasePopup* popup : popups->CachedPopups())
            list.push_back({{"type", ToString(popup->popupType)},
                            {"open", popup->gameObject()->activeSelf()},
                            {"siblingIndex", popup->gameObject()->GetSiblingIndex()}});
        state["popups"] = list;
        BasePopup* top = popups->Peek();
        state["top"] = top ? json(ToString(top->popupType)) : json();
        state["hasActivePopups"] = popups->HasActivePopups();
        state["popupIndex"] = popups->PopupIndex();
        // "background" is written only when the manager has an image, so readers must allow for
        // its absence.
        if (const Engine::UI::Image* image = popups->backgroundImage.get()) {
            const Engine::Color c = image->color;
            state["background"] = {{"active", image->gameObject()->activeSelf()},
                                   {"siblingIndex", image->gameObject()->GetSiblingIndex()},
                                   {"color", {c.r, c.g, c.b, c.a}}};
        }
        state["preloader"] = popups->IsGamePreloaderShowing();
    }
    return state;
}

void RegisterHarnessCommands() {
    Register<Goto>("ui_goto");
    Register<OpenPopup>("ui_popup");
    Register<ClosePopup>("ui_close");
    Register<Preloader>("ui_preloader");
    Register<Splash>("ui_splash");
    // Registered without the template because it has no manager to insist on: with neither manager
    // present it still succeeds, with an empty object.
    Engine::Driver::RegisterCommand("ui_state", [](const json&) -> Engine::Driver::Command {
        return [](const json&, int) { return Outcome::Done(DescribeUiState()); };
    });
}

} // namespace Kestrim::Pazzim::UI
