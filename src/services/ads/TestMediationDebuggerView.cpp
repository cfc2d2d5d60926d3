/*
 * Shows a text page over the game until it is closed. Open builds the page from its template and
 * sets the first text, SetText can replace it while the page is open, and Close removes the whole
 * object.
 */
#include "services/ads/TestMediationDebuggerView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

namespace Tamrook::Ads {

TestMediationDebuggerView::TestMediationDebuggerView() {
    RegisterAction("Close", [this] { Close(); });
}

void TestMediationDebuggerView::Deserialize(Engine::TemplateReader& reader) {
    reader.Required("_text", _text);
}

TestMediationDebuggerView* TestMediationDebuggerView::Open(const std::string& text) {
    auto t = Engine::Resources::LoadTemplate(TemplatePath);
    Engine::GameObject* root = t ? t->Instantiate() : nullptr;
    auto* view = root ? root->GetComponent<TestMediationDebuggerView>() : nullptr;
    // Only a missing component or template fails here; a half-built root is destroyed so that it
    // does not linger.
    if (!view) {
        Engine::Debug::LogError(std::string("Test ad network: cannot build ") + TemplatePath);
        if (root) Engine::Object::DestroyImmediate(root);
        return nullptr;
    }
    root->DontDestroyOnLoad();
    view->SetText(text);
    return view;
}

void TestMediationDebuggerView::SetText(const std::string& text) {
    if (Engine::UI::Text* label = _text.get()) label->SetText(text);
}

std::string TestMediationDebuggerView::text() const {
    const Engine::UI::Text* label = _text.get();
    // With no label the result is an empty string, which a caller cannot tell apart from a page
    // showing no text.
    return label ? label->text() : "";
}

void TestMediationDebuggerView::Close() {
    // Hiding first makes the page vanish at once, whenever the destruction itself takes effect.
    gameObject()->SetActive(false);
    Engine::Object::Destroy(gameObject());
}

} // namespace Tamrook::Ads
