#pragma once
// The local consent form: a panel over everything, on a top-level canvas of its own, that asks
// the player to accept the use of advertising data, with one accept button. Its texts come from
// the string tables ("key_consent_title", "key_consent_text", "key_consent_accept").
#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

#include <functional>

namespace Tamrook::ThirdParty {

class ConsentView : public Engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "Services/ConsentView";

    // Builds the form as a root object; `onAccepted` runs once, when the player accepts. Null (and
    // an error logged) when the template cannot be built.
    static ConsentView* Open(std::function<void(bool accepted)> onAccepted);
    void Accept();

    ConsentView();
    void Deserialize(Engine::TemplateReader& reader) override;

private:
    Engine::Ref<Engine::UI::Text> _title, _body, _acceptLabel;
    std::function<void(bool)> onAccepted_;
};

} // namespace Tamrook::ThirdParty
