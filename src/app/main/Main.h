#pragma once
// The root of the running game, one per main scene: on its first frame it brings the user
// interface up and then every manager, one step a frame behind the splash, and opens the first
// screen; afterwards it keeps the per-frame bookkeeping (back key, advert cooldown, rate-the-game
// timer, play time, quest timer), answers pause and focus, animates the coin counter, layers the
// top bar over popups, handles the top bar's four buttons, the rate-the-game prompt, the tournament
// entry points, the achievements badge and taps on in-game banners. Its flags are those of
// MainFlags (Main::IsIPad, ...), so every layer can read them without this class.
#include "common/MainFlags.h"
#include "common/models/IChangeModel.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "ui/navigation/TopUIPanel.h"
#include "ui/popups/PopupTypes.h"

#include <functional>
#include <string>

namespace Kestrim::Pazzim {
namespace Core::Managers {
class InGameNotification;
}
namespace UI {
class BasePopup;
}

class Main : public Engine::Behaviour, public MainFlags {
public:
    static constexpr const char* SharedArchive = "ui_shared";
    static constexpr const char* StartSource = "startgame"; // the navigation reason of the first screen
    static constexpr float SecondsAfterMainScreen = 3;      // before the cached level-finish event goes
    static constexpr float CoinPulseSeconds = 0.25f, CoinPulseScale = 1.05f;

    // Forces the next rate-the-game check past its foreground-time condition (after an update).
    static inline bool NeedShowRateUpDialog = false;

    Engine::Ref<UI::TopUIPanel> topUiPanel; // the variant of the device kind
    bool gamePaused = false;
    float timerSecondCounter = 1.0f, timerSecond = 1.0f; // the one-second play-time tick

    // Start-up (each runs on its own frames).
    Engine::Routine StartupRoutine();
    Engine::Routine LoadStartPreferences();
    void GotoStartScreen();
    bool StartupFinished() const { return startupFinished_; } // step 15 has run

    // Listeners.
    void OnUserDataChanged();
    void OnScreenChanged();
    void OnPopupsChanged();
    void OnAchievementsProgress();
    void OnNotificationSelectedHandler(Core::Managers::InGameNotification* item);

    // The top bar's buttons.
    void OnCoinsButtonClick();
    void OnSettingsButtonClick();
    void OnAchievementsClick();
    void OnTournamentsClick();

    // The rate-the-game prompt: ShowRatePopup(delay) schedules ShowRateUpGamePopup once.
    void ShowRatePopup(float delay);
    void ShowRateUpGamePopup();

    // Tournaments.
    void ShowTournamentsPopup();
    void ShowTournamentFinishPopup();

    // Undoes the start-up wiring (the scene's end).
    void Dispose();

protected:
    void Start() override; // the first frame of the main scene
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    void WireManagers();   // step 5: listeners, navigation, popups, top bar
    void LoadPlayerData(); // step 6: inventory, shop recovery, catalog, pending reward
    void WireTopPanelButtons();
    void UnwireTopPanelButtons();
    // Asks the popup manager for the type (phone or tablet variant chosen by the caller) by the
    // road its requesters use; `configure` receives it, inactive, and shows it. Nothing happens
    // (the popup manager logs why) when the type's template cannot be had.
    void RequestPopup(UI::PopupTypes type, std::function<void(UI::BasePopup*)> configure);
    void RemovePopups(std::initializer_list<UI::PopupTypes> types);
    static void PlayClick();

    Core::Models::Impl::ChangeToken userListener_;
    bool userSubscribed_ = false;
    bool wired_ = false;
    bool startupFinished_ = false;
    Engine::TweenHandle coinTweens_[4]; // icon scale, label scale, label colour (twice over a pulse)
    Engine::Color coinLabelColor_;
};

} // namespace Kestrim::Pazzim
