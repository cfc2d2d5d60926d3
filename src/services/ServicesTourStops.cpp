/*
 * Adds four stops to the tour, each putting up one outside-service view and taking it down again.
 * The show, ready and hide functions of a stop share one Ref through a shared pointer: show fills
 * it, ready tests it, and hide destroys the object and empties it.
 */
#include "services/ServicesTourStops.h"

#include "common/tour/Tour.h"
#include "engine/core/GameObject.h"
#include "services/ads/TestAdvertView.h"
#include "services/ads/TestBannerView.h"
#include "services/thirdparty/ConsentView.h"

#include <memory>

namespace Tamrook::ThirdParty {
namespace {
namespace Tour = Kestrim::Pazzim::Tour;
using View = std::shared_ptr<Engine::Ref<Engine::GameObject>>; // the view a stop put up

// Also works when the view never opened or has already been destroyed: then just the Ref is
// emptied. Emptying it makes ready false again, so the stop can be shown another time.
void TakeDown(const View& view) {
    if (auto* o = view->get()) Engine::Object::DestroyImmediate(o);
    view->reset();
}

// A full-screen advert, with the main canvas off as its requesters switch it.
void AddAdvertStop(const char* name, bool rewarded, float seconds) {
    // Shared because each function below captures its own copy; with a plain Ref, ready and hide
    // would not see what show stored.
    auto view = std::make_shared<Engine::Ref<Engine::GameObject>>();
    Tour::Add({.name = name,
               .order = Tour::Order::Overlays,
               .show =
                   [view, rewarded, seconds](const Tour::Stage& stage) {
                       if (stage.mainCanvas) stage.mainCanvas->SetActive(false);
                       if (auto* advert = Ads::TestAdvertView::Open(rewarded, seconds, {}))
                           *view = advert->gameObject();
                   },
               .ready = [view] { return static_cast<bool>(*view); },
               .settleFrames = 5,
               .hide =
                   [view](const Tour::Stage& stage) {
                       // The view goes first and the canvas comes back after it, the reverse of
                       // show.
                       TakeDown(view);
                       if (stage.mainCanvas) stage.mainCanvas->SetActive(true);
                   }});
}
} // namespace

void AddServicesTourStops() {
    auto consent = std::make_shared<Engine::Ref<Engine::GameObject>>();
    Tour::Add({.name = "consent_view",
               .order = Tour::Order::Splash + 1,
               .show =
                   [consent](const Tour::Stage&) {
                       // The answer is ignored here, so this stop does not act on the choice made
                       // in the form. If no form opens, ready stays false.
                       if (auto* form = ConsentView::Open([](bool) {})) *consent = form->gameObject();
                   },
               .ready = [consent] { return static_cast<bool>(*consent); },
               .hide = [consent](const Tour::Stage&) { TakeDown(consent); }});
    AddAdvertStop("advert_rewarded", true, 5);
    // Zero seconds leaves no countdown to wait for, unlike the 5 seconds of the rewarded stop.
    AddAdvertStop("advert_interstitial_close", false, 0);
    auto banner = std::make_shared<Engine::Ref<Engine::GameObject>>();
    Tour::Add({.name = "advert_banner",
               .order = Tour::Order::Overlays,
               .show =
                   [banner](const Tour::Stage&) {
                       // The main canvas is left alone, unlike in the advert stops, so the banner
                       // is seen over the screen below it.
                       if (auto* view = Ads::TestBannerView::Create(false, {})) {
                           view->SetBackground(Engine::Color::white());
                           view->SetVisible(true);
                           *banner = view->gameObject();
                       }
                   },
               .ready = [banner] { return static_cast<bool>(*banner); },
               .settleFrames = 5,
               .hide = [banner](const Tour::Stage&) { TakeDown(banner); }});
}

} // namespace Tamrook::ThirdParty
