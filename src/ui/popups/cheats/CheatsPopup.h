#pragma once
// The testers' popup (CheatsPopup, debug builds only, from the UI root's cheats button): load
// timings, the remote configuration's state and the advert statuses as live read-outs, a button per
// field layout that plays the next puzzle on it, and the shortcuts: refetch the configuration,
// open the mediation debugger, show a rewarded advert, add coins, unlock everything, start a test
// tournament, raise an in-game banner, copy the installation token, switch the two gameplay debug
// flags and hide the debug interface. Tabs ("tabs", "panels": button i shows panel i) pick one
// panel; a read-out is refreshed only while its panel shows. Template values: "debugVideo",
// "debugStack", "debugRC", "regenerateStatus", "fixPiecesLabel", "fixPiecesToggle",
// "disableInterLabel", "disableInterToggle", "buttonPreset" (a template), "presetsGrid".
#include "engine/resources/Template.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/popups/BasePopup.h"

#include <string>
#include <vector>

namespace Kestrim::Pazzim::UI::Popups {

class CheatsPopup : public BasePopup {
public:
    static constexpr const char* AdvertPlace = "cheats";
    static constexpr float TournamentDebugSeconds = 0.5f;

    Engine::Ref<Engine::UI::Text> debugVideo, debugStack, debugRC, regenerateStatus;
    Engine::Ref<Engine::UI::Text> fixPiecesLabel, disableInterLabel;
    Engine::Ref<Engine::UI::Toggle> fixPiecesToggle, disableInterToggle;
    Engine::TemplatePtr buttonPreset;
    Engine::Ref<Engine::GameObject> presetsGrid;
    std::vector<Engine::Ref<Engine::UI::Button>> tabs;
    std::vector<Engine::Ref<Engine::GameObject>> panels;

    CheatsPopup();

    void InternalShow() override;
    void ShowPanel(size_t index);

    // The shortcuts, as the template's buttons call them.
    void Mediation();
    void PullConfiguration();
    void ShowAdvert();
    void HideDebug();
    void AddMoney();
    void StartTournament();
    void UnlockAll();
    void AddNotification();
    void GetToken();
    void PlayLayout(const std::string& name); // a layout button

    // The read-outs' texts, as the per-frame update writes them.
    static std::string ConfigurationText();
    static std::string FixPiecesText();
    static std::string InterstitialsText();

    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void BuildLayoutButtons();
    void OnFetched();
    void OnActivated();
    static bool PanelShows(const Engine::UI::Text* label, int levelsUp);
    bool fetching_ = false;
};

} // namespace Kestrim::Pazzim::UI::Popups
