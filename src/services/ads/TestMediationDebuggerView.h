#pragma once
// The test ad network's mediation debugger: what the network is and how it answers, and each ad
// unit with its state, over everything on a top-level canvas of its own, until its close button.
#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

#include <string>

namespace Tamrook::Ads {

class TestMediationDebuggerView : public Engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "Services/MediationDebugger";

    // Builds the view as a root object that survives scene loads, showing `text`; null (and an error
    // logged) when the template cannot be built.
    static TestMediationDebuggerView* Open(const std::string& text);

    void SetText(const std::string& text);
    std::string text() const;
    void Close();

    TestMediationDebuggerView();
    void Deserialize(Engine::TemplateReader& reader) override;

private:
    Engine::Ref<Engine::UI::Text> _text;
};

} // namespace Tamrook::Ads
