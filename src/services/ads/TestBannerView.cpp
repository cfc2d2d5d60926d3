/*
 * Builds the test banner strip and switches it on and off. Create instantiates the template, pins
 * the background to a screen edge and leaves it hidden until SetVisible is called. The background
 * carries the banner's position, colour and visibility, while the root object itself stays active.
 */
#include "services/ads/TestBannerView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

namespace Tamrook::Ads {

TestBannerView::TestBannerView() {
    RegisterAction("Click", [this] { Click(); });
}

void TestBannerView::Deserialize(Engine::TemplateReader& reader) {
    reader.Ref("_background", _background);
}

TestBannerView* TestBannerView::Create(bool atTop, std::function<void()> onClicked) {
    auto t = Engine::Resources::LoadTemplate(TemplatePath);
    Engine::GameObject* root = t ? t->Instantiate() : nullptr;
    auto* view = root ? root->GetComponent<TestBannerView>() : nullptr;
    // The background is checked here as well as the component, since without it the banner could
    // be neither placed nor shown.
    if (!view || !view->_background) {
        Engine::Debug::LogError(std::string("Test banner: cannot build ") + TemplatePath);
        if (root) Engine::Object::DestroyImmediate(root);
        return nullptr;
    }
    root->DontDestroyOnLoad();
    view->onClicked_ = std::move(onClicked);
    auto& strip = view->_background->transform();
    // Anchors run from x = 0 to x = 1, so the strip spans the full width. At the top edge is 1,
    // giving anchors (0, 1) to (1, 1); the pivot uses the same edge, so the strip's height extends
    // into the screen.
    const float edge = atTop ? 1.f : 0.f;
    strip.anchorMin = {0, edge};
    strip.anchorMax = {1, edge};
    strip.pivot = {0.5f, edge};
    view->SetVisible(false);
    return view;
}

void TestBannerView::SetBackground(Engine::Color color) {
    if (auto* background = _background.get()) background->color = color;
}

void TestBannerView::SetVisible(bool visible) {
    if (auto* background = _background.get()) background->gameObject()->SetActive(visible);
}

bool TestBannerView::visible() const {
    auto* background = _background.get();
    // This reads the background's own active flag, the one SetVisible writes; a lost background
    // counts as hidden.
    return background && background->gameObject()->activeSelf();
}

void TestBannerView::Click() {
    if (onClicked_) onClicked_();
}

} // namespace Tamrook::Ads
