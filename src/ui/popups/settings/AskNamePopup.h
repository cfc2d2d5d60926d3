#pragma once
// The ask-name popup (AskNamePopup): the name shown for the player in tournaments. The change
// button is usable while the entry holds a name (blanks around it do not count); a change raises
// the game preloader, asks the tournaments manager to rename the player and, whatever it answers,
// hides the preloader and closes. Template values: "inputField", "changeButton".
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "ui/popups/BasePopup.h"

#include <string>

namespace Kestrim::Pazzim::UI::Popups {

class AskNamePopup : public BasePopup {
public:
    static constexpr int MaxNameLength = 20; // characters

    Engine::Ref<Engine::UI::InputField> inputField;
    Engine::Ref<Engine::UI::Button> changeButton;

    // The name a text gives: blanks around it dropped, at most MaxNameLength characters; empty
    // when nothing is left.
    static std::string NameOf(const std::string& text);

    void InternalShow() override;
    void Change(); // the change button
    bool IsRequestPending() const { return pending_; }
    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void Awake() override;

private:
    void OnTextChanged(std::string text);
    void OnAnswer();
    bool pending_ = false;
};

} // namespace Kestrim::Pazzim::UI::Popups
