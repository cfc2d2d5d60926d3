#pragma once
// Before a puzzle from the packs screen: its picture, the three difficulties (a frame round the
// chosen one, a filled star for each one completed), the coin reward of the chosen one (no reward
// plate once it is completed), and the picture masked with the chosen difficulty's piece layout
// (the "startmasks" archive). Start makes the puzzle current, raises "start" and goes through the
// loading screen; a debug build adds a button per field layout that forces it for this puzzle.
// The model is a PuzzlesManager::PuzzlePtr. Phone and tablet templates share this controller.
#include "content/catalog/PuzzlesManager.h"
#include "engine/render/Material.h"
#include "engine/resources/Resources.h"
#include "engine/texture/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/navigation/TopUIPanel.h"
#include "ui/popups/BasePopup.h"
#include "ui/widgets/images/PuzzleItemPreviewSetter.h"

#include <array>
#include <vector>

namespace Kestrim::Pazzim::UI::Popups {

class StartPuzzlePopup : public BasePopup {
public:
    using PuzzlePtr = Core::Managers::PuzzlesManager::PuzzlePtr;
    static constexpr int Difficulties = 3;
    static constexpr float LoadDelaySeconds = 0.005f;
    static constexpr const char* MasksArchive = "startmasks";
    static constexpr const char* MasksFolder = "assets/bundles/startmasks/";
    static constexpr const char* MaskProperty = "_MaskTex";

    Engine::Ref<Widgets::PuzzleItemPreviewSetter> previewImage;
    Engine::Ref<Engine::UI::Text> rewardLabel;
    Engine::Ref<Engine::GameObject> RewardPlate;
    std::vector<Engine::Ref<Engine::GameObject>> frames; // one per difficulty
    std::vector<Engine::Ref<Engine::UI::Image>> stars;   // one per difficulty
    std::vector<Engine::SpritePtr> starsEmpty, starsSelected;
    Engine::MaterialPtr startMaskMaterial;
    // Debug builds: the toggle that opens the grid of layout buttons, made from buttonPreset.
    Engine::Ref<Engine::UI::Toggle> presetsToggle;
    Engine::TemplatePtr buttonPreset;
    Engine::Ref<Engine::GameObject> presetsGrid;

    StartPuzzlePopup();

    IPopup* SetModel(std::any model) override; // a PuzzlePtr
    void InternalShow() override;
    void OnDiffClick(int diff);
    void OnStartPlayGame();

    // Whether the puzzle is completed at difficulty d: its main-line or pack flag is 1.
    static bool IsCompleted(const Models::PuzzleItemModel& puzzle, int d);
    static std::string CompletionKey(const Models::PuzzleItemModel& puzzle, int d);
    // The lowest difficulty not completed; 0 when all three are.
    static int InitialDifficulty(const Models::PuzzleItemModel& puzzle);

    const PuzzlePtr& Puzzle() const { return model; }
    bool IsStarted() const { return isStarted; }
    const Engine::TexturePtr& MaskTexture() const { return maskTexture; }

    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void OnEnable() override;  // takes the top bar and hides its fade
    void OnDisable() override; // lets go of the mask and its archive, the fade back as it was

private:
    void UpdateSettings();
    void LoadLayoutImage(int d);
    void ApplyMask(const Engine::TexturePtr& texture);
    void LoadPreview();
    void SendShowAnalytics() const;
    void AddPresetButtons();
    void MakeCurrent() const; // the player position and start type of the model

    PuzzlePtr model;
    bool isStarted = false;
    Engine::TexturePtr maskTexture;
    std::shared_ptr<Engine::AssetBundle> masks;
    Engine::Ref<TopUIPanel> topUiPanel;
    bool fadeWasShown = false;
};

} // namespace Kestrim::Pazzim::UI::Popups
