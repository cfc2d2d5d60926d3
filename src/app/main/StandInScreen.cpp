#include "app/main/StandInScreen.h"

#include "common/MainFlags.h"
#include "engine/core/Log.h"
#include "engine/resources/Template.h"
#include "ui/navigation/UIManager.h"

namespace Kestrim::Pazzim {

std::vector<std::string> StandInScreen::ServeMissingScreens(UI::ScreenNavigationManager& navigation) {
    std::vector<std::string> replaced = navigation.settings().ReplaceMissingTemplates(TemplateName);
    for (const std::string& name : replaced)
        Engine::Debug::LogWarning("Start-up: the screen template \"" + name +
                                  "\" is not in the data folder; a stand-in shows its states");
    return replaced;
}

void StandInScreen::ShowScreen() {
    // Banners wait while this flag is set, so a value left over from before would hold them back.
    MainFlags::IsWinAnimation = false;
    // Both the manager and the label may be null; each step is then skipped on its own.
    if (auto* ui = UI::UIManager::instance()) ui->CloseSplash();
    if (Engine::UI::Text* text = label.get()) text->SetText(UI::ToString(currentState));
}

void StandInScreen::Deserialize(Engine::TemplateReader& reader) {
    BaseScreen::Deserialize(reader);
    reader.Required("label", label);
}

} // namespace Kestrim::Pazzim
