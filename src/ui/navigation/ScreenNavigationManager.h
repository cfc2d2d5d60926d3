#pragma once
// Switches the one full-screen view by screen state: loads each screen's template from its asset
// archive the first time it is needed, keeps (cached) or destroys the screen it leaves, and
// announces every switch. Template values: "_screensHolder" (the object screens are placed under),
// "_settings": {"screenPrefabs": [{"screenStates": [...], "screenPrefabName": "LoadingScreen"}]}.
#include "common/utils/SingletonBehaviour.h"
#include "engine/core/Event.h"
#include "engine/resources/Template.h"
#include "ui/navigation/BaseScreen.h"
#include "ui/navigation/NavigationPrefabData.h"

#include <string>
#include <vector>

namespace Kestrim::Pazzim::UI {

class ScreenNavigationManager : public Utils::SingletonBehaviour<ScreenNavigationManager> {
public:
    struct Settings {
        std::vector<NavigationPrefabData>
            screenPrefabs; // searched in order; the first that serves a state wins

        // The name of the template serving `state`, lower case; empty when none serves it.
        std::string GetPrefabName(MainScreensStates state) const;
        // The template from built-in resources at "Screens/" + its name as configured; null when none.
        Engine::TemplatePtr GetPrefab(MainScreensStates state) const;
        // Points every entry whose archive is not in the data folder at `standIn` (a template name)
        // and returns the names it replaced: screens not built yet still open, as a stand-in.
        std::vector<std::string> ReplaceMissingTemplates(const std::string& standIn);

    private:
        const NavigationPrefabData* Find(MainScreensStates state) const;
    };
    using ScreenStateChangedSignal = Engine::Event<>;

    ScreenStateChangedSignal OnScreenStateChanged; // after a switch; listeners read CurrentState
    MainScreensStates CurrentState = MainScreensStates::EmptyState;
    bool isInitialized = false;

    // Destroys every screen under the holder and starts from EmptyState.
    void Initialize();
    // Switches to `state` (at once for a live screen, after loading its template otherwise).
    // `reason` says who asked ("startgame", "button", ...); the switch does not use it.
    void Goto(MainScreensStates state, const std::string& reason);
    MainScreensStates PrevScreenState() const { return _prevScreenState; }
    BaseScreen* GetCurScreen() const { return _prevScreen.get(); }

    Settings& settings() { return _settings; }
    Engine::GameObject* screensHolder() const { return _screensHolder.get(); }
    std::vector<BaseScreen*> navScreens() const; // the live screens, in creation order

    // The archive and the asset path of a screen template.
    static std::string ArchiveAssetPath(const std::string& archive);

    void Deserialize(Engine::TemplateReader& reader) override;

private:
    void OnTemplateLoaded(MainScreensStates state, const std::string& archive, Engine::TemplatePtr prefab);
    // The screen built from the template, placed under the holder; null (logged) when it cannot be.
    BaseScreen* Build(MainScreensStates state, const std::string& archive, const Engine::TemplatePtr& prefab);
    void SwitchTo(BaseScreen* screen, MainScreensStates state);
    BaseScreen* Failed(MainScreensStates state, const std::string& why) const; // logs; null

    Settings _settings;
    Engine::Ref<Engine::GameObject> _screensHolder;
    MainScreensStates _prevScreenState = MainScreensStates::EmptyState;
    std::vector<Engine::Ref<BaseScreen>> _navScreens;
    Engine::Ref<BaseScreen> _prevScreen;
};

} // namespace Kestrim::Pazzim::UI
