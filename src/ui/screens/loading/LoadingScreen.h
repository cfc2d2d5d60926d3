#pragma once
// The screen between every two screens: its bar fills for half a second, then it opens the gameplay
// screen or the packs screen. Coming from the gameplay screen, the class-wide NextLevel decides
// (true: the gameplay screen again; false: the packs screen); coming from the packs screen it
// always opens the gameplay screen. Not cached: when it goes, NextLevel is true again. Template
// values: "PreloaderFill" (the bar's fill image), "PreloaderLabel" (its text).
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/navigation/BaseScreen.h"

#include <optional>

namespace Kestrim::Pazzim::UI::Screens {

class LoadingScreen : public BaseScreen {
public:
    static constexpr float FillSeconds = 0.5f; // the bar fills, then the next screen opens

    static inline bool NextLevel = true;

    Engine::Ref<Engine::UI::Image> PreloaderFill;
    Engine::Ref<Engine::UI::Text> PreloaderLabel;
    Engine::TweenHandle fillTween;

    void ShowScreen() override;

    // Where the loading screen leads after `previous`: none when it came from any other screen.
    static std::optional<MainScreensStates> Target(MainScreensStates previous, bool nextLevel, bool tablet);

    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void OnDestroy() override;

private:
    Engine::Routine GoOn(MainScreensStates target);
    Engine::Coroutine goOn_;
};

} // namespace Kestrim::Pazzim::UI::Screens
