#pragma once
// The root of the user interface: the splash view and its progress bar, the two top panels, the
// main canvas, the fonts loaded templates must use, the field layouts that exist, and the debug
// widgets (frame-rate read-out, cheats button). Every field is a template value of the same name;
// "tMP_FontAssets" lists font names, "gameplayFieldsPrefabs" is {"gameplayFields": [...]} or the
// resource path of such a document.
#include "common/utils/SingletonBehaviour.h"
#include "engine/render/Material.h"
#include "engine/text/Font.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/navigation/TopUIPanel.h"

#include <string>
#include <vector>

namespace Kestrim::Pazzim::UI {

class UIManager : public Utils::SingletonBehaviour<UIManager> {
public:
    struct GameplayFieldsPrefabData {
        std::vector<std::string> gameplayFields; // the field layout names that exist
    };

    Engine::Ref<Engine::GameObject> splash, splashProgress;
    Engine::Ref<Engine::UI::Image> progressFill;
    Engine::Ref<Engine::UI::Button> cheatsBtn;
    Engine::Ref<Engine::GameObject> fpsGO;
    Engine::Ref<Engine::UI::Text> fpsText;
    std::vector<Engine::Fonts::FontPtr> tMP_FontAssets;
    Engine::MaterialPtr StartMaskMaterial;
    Engine::Ref<TopUIPanel> topUiPanelPhone, topUiPanelIpad;
    Engine::Ref<Engine::UI::Canvas> mainCanvas; // disabled while a full-screen advert or transition covers it
    Engine::Ref<Engine::UI::EventSystemComponent> eventSystem;
    GameplayFieldsPrefabData gameplayFieldsPrefabs;
    Engine::TweenHandle splashTween;
    float deltaTime = 0; // smoothed frame time

    static constexpr float SplashProgressSeconds = 3;

    void SetSplashState(bool state); // shows or hides the splash's progress bar
    void StartSplashProgress();      // the progress fill tweens to 1 over SplashProgressSeconds
    void CloseSplash();              // ends the splash; later calls do nothing
    void PrepareDebug();             // debug widgets only in a debug build; wires the cheats button
    void UnloadBundle(const std::string& name, bool freeObjects);
    TopUIPanel* TopPanel(bool tablet) const { return (tablet ? topUiPanelIpad : topUiPanelPhone).get(); }

    // Rebinds the fonts (to the entries of tMP_FontAssets by name) and renews the soft masks of a
    // freshly instantiated view tree, inactive parts included.
    static void ReapplyAssets(Engine::GameObject* go);

    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void OnInstanceAwake() override;
    void OnInstanceDestroy() override;
    void Update() override; // the debug widgets and the frame-rate read-out

private:
    void OnCheatsClick();
    void ReadFieldLayouts(Engine::TemplateReader& reader);
    uint64_t cheatsListener_ = 0;
};

} // namespace Kestrim::Pazzim::UI
