#pragma once
// What the banner manager must know of the screens above it: whether a popup is open and whether
// the loading screen is current. Start-up implements it with the popup and navigation managers and
// sets it on InGameNotificationsManager; without one, neither ever holds a banner back. The win
// animation needs no gate: it is MainFlags::IsWinAnimation.
namespace Kestrim::Pazzim::Core::Managers {

class IBannerGate {
public:
    virtual ~IBannerGate() = default;
    virtual bool AnyPopupOpen() const = 0;    // PopupsManager (ui)
    virtual bool OnLoadingScreen() const = 0; // ScreenNavigationManager (ui)
};

} // namespace Kestrim::Pazzim::Core::Managers
