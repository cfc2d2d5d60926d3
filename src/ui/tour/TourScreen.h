#pragma once
// The tour's stand-in for a screen whose template is not built yet: the backdrop with the name of
// the state it was opened for, so that the top bar of every state can be photographed. Template
// values: "label" (the Text that shows the state).
#include "engine/ui/Text.h"
#include "ui/navigation/BaseScreen.h"

namespace Kestrim::Pazzim::UI {

class TourScreen : public BaseScreen {
public:
    static constexpr const char* TemplateName = "TourScreen"; // its archive is "tourscreen"

    Engine::Ref<Engine::UI::Text> label;
    void ShowScreen() override;
    void Deserialize(Engine::TemplateReader& reader) override;
};

} // namespace Kestrim::Pazzim::UI
