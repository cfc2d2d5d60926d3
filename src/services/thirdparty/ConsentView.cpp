/*
 * Builds the consent panel from a template, fills in its texts and reports acceptance through a
 * callback. Open hands the callback to the new view, and Accept takes it out again, which ends the
 * view's work. The panel has no path for refusing.
 */
#include "services/thirdparty/ConsentView.h"

#include "common/localization/Localized.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

namespace Tamrook::ThirdParty {
namespace {
// The table's text, or the template's own English one when the key is missing.
void Localize(Engine::UI::Text* text, const char* key) {
    if (!text) return;
    const std::string value = Localization::Localized(key);
    if (!value.empty()) text->SetText(value);
}
} // namespace

ConsentView::ConsentView() {
    RegisterAction("Accept", [this] { Accept(); });
}

void ConsentView::Deserialize(Engine::TemplateReader& reader) {
    reader.Ref("_title", _title);
    reader.Ref("_body", _body);
    reader.Ref("_acceptLabel", _acceptLabel);
}

ConsentView* ConsentView::Open(std::function<void(bool)> onAccepted) {
    auto t = Engine::Resources::LoadTemplate(TemplatePath);
    Engine::GameObject* root = t ? t->Instantiate() : nullptr;
    // A template without this component fails as well; the root already built is then destroyed,
    // so no unusable panel stays on screen.
    auto* view = root ? root->GetComponent<ConsentView>() : nullptr;
    if (!view) {
        Engine::Debug::LogError(std::string("Consent: cannot build ") + TemplatePath);
        if (root) Engine::Object::DestroyImmediate(root);
        return nullptr;
    }
    root->DontDestroyOnLoad(); // the splash scene may end while it is open
    view->onAccepted_ = std::move(onAccepted);
    Localize(view->_title.get(), "key_consent_title");
    Localize(view->_body.get(), "key_consent_text");
    Localize(view->_acceptLabel.get(), "key_consent_accept");
    return view;
}

void ConsentView::Accept() {
    // The callback is taken out before anything else, so a second press before the object is gone
    // finds none and returns. The explicit null is needed because a moved-from std::function has
    // an unspecified state.
    auto done = std::move(onAccepted_);
    onAccepted_ = nullptr;
    if (!done) return;
    Engine::Object::Destroy(gameObject());
    // Called through the local copy, so it does not depend on the view's member after Destroy.
    done(true);
}

} // namespace Tamrook::ThirdParty
