#include "ui/RegisterUi.h"

#include "engine/resources/Template.h"
#include "ui/widgets/Preloader.h"

namespace Kestrim::Pazzim {

void RegisterUi() {
    Engine::ComponentRegistry::Add<UI::Widgets::Preloader>("Preloader");
}

} // namespace Kestrim::Pazzim
