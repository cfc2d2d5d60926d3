#pragma once
// Stands in for a screen whose template is not in the data folder yet (the gameplay, packs and
// loading screens are built separately): it ends the splash as the real screens do when they
// show, and shows the name of the state it was opened for on the backdrop, so that start-up can
// be run end to end. Template values: "label" (the Text that shows the state).
#include "engine/ui/Text.h"
#include "ui/navigation/BaseScreen.h"
#include "ui/navigation/ScreenNavigationManager.h"

#include <vector>

namespace Kestrim::Pazzim {

class StandInScreen : public UI::BaseScreen {
public:
    static constexpr const char* TemplateName = "StandInScreen"; // its archive is "standinscreen"

    // Points every entry of the navigation's settings whose archive is missing at this template;
    // returns the names it stood in for (each logged).
    static std::vector<std::string> ServeMissingScreens(UI::ScreenNavigationManager& navigation);

    Engine::Ref<Engine::UI::Text> label;
    void ShowScreen() override;
    void Deserialize(Engine::TemplateReader& reader) override;
};

} // namespace Kestrim::Pazzim
