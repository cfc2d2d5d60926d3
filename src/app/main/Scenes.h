#pragma once
// The game's three scenes, each built from its template: the splash scene ("Scenes/Splash": the
// Splash object, the outside-service manager and the splash view), the main scene ("Scenes/Main":
// Main, every manager and the user interface root) and the quit scene ("Scenes/Quit").
namespace Kestrim::Pazzim {

inline constexpr const char* SplashSceneTemplate = "Scenes/Splash";
inline constexpr const char* MainSceneTemplate = "Scenes/Main";
inline constexpr const char* QuitSceneTemplate = "Scenes/Quit";
inline constexpr const char* SplashViewTemplate = "UI/SplashView"; // in the splash scene and the UI root

// Registers the start-up objects' components, the scenes and their process-wide values.
void RegisterScenes();

} // namespace Kestrim::Pazzim
