/*
 * Shows the name of the state the screen was opened for, written into the label each time
 * ShowScreen is called.
 */
#include "ui/tour/TourScreen.h"

#include "engine/resources/Template.h"

namespace Kestrim::Pazzim::UI {

void TourScreen::ShowScreen() {
    if (Engine::UI::Text* text = label.get()) text->SetText(ToString(currentState));
}

void TourScreen::Deserialize(Engine::TemplateReader& reader) {
    BaseScreen::Deserialize(reader);
    reader.Required("label", label);
}

} // namespace Kestrim::Pazzim::UI
