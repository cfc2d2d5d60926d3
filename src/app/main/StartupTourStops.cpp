/*
 * Adds a tour stop that builds the splash view from its template and destroys it again when the
 * stop ends.
 */
#include "app/main/StartupTourStops.h"

#include "app/main/Scenes.h"
#include "common/tour/Tour.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

#include <memory>

namespace Kestrim::Pazzim {

void AddStartupTourStops() {
    // The callbacks outlive this function and must share one reference: with separate copies,
    // ready and hide would never see the object that show created.
    auto view = std::make_shared<Engine::Ref<Engine::GameObject>>();
    Tour::Add({.name = "splash_scene",
               .order = Tour::Order::Splash - 1,
               .show =
                   [view](const Tour::Stage&) {
                       // If the template does not load, the reference stays empty and ready keeps
                       // answering false.
                       if (auto t = Engine::Resources::LoadTemplate(SplashViewTemplate))
                           *view = t->Instantiate();
                   },
               .ready = [view] { return static_cast<bool>(*view); },
               .settleFrames = 5,
               .hide =
                   [view](const Tour::Stage&) {
                       if (auto* o = view->get()) Engine::Object::DestroyImmediate(o);
                       // Emptying the reference makes ready false again until the next show.
                       view->reset();
                   }});
}

} // namespace Kestrim::Pazzim
