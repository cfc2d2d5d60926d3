/*
 * Keeps the edited string and mirrors it into a label, where the caret is only a drawn suffix.
 * Text set by code or typed goes through Filter before it is stored. ActivateInputField starts an
 * edit; Update then gathers each frame's keys until Return, Escape or a lost selection leads to
 * DeactivateInputField.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/resources/Template.h"
#include "engine/ui/EventSystem.h"

namespace Engine::UI {

void InputField::SetTextWithoutNotify(const std::string& text) {
    text_ = Filter(text);
    Show();
}

void InputField::SetText(const std::string& text) {
    const std::string before = text_;
    SetTextWithoutNotify(text);
    // Compared after filtering, so input that Filter drops entirely raises no event.
    if (text_ != before) onValueChanged.Invoke(text_);
}

std::string InputField::Filter(const std::string& typed) const {
    std::u32string chars = Engine::Fonts::DecodeUtf8(typed);
    std::u32string kept;
    for (char32_t c : chars) {
        if (c < 32 || c == 127) continue; // control characters never enter the text
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // A minus passes only as the first kept character: "-1-2" becomes "-12".
        if (contentType == ContentType::IntegerNumber && !digit && !(c == '-' && kept.empty())) continue;
        if (contentType == ContentType::Alphanumeric && !digit && !letter) continue;
        kept.push_back(c);
    }
    // Counts code points, not bytes, so the cut cannot split a UTF-8 sequence.
    if (characterLimit > 0 && static_cast<int>(kept.size()) > characterLimit) kept.resize(characterLimit);
    return Engine::Fonts::EncodeUtf8(kept);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    focused_ = true;
    // Makes the next Update skip its check of the selected object, once.
    focusedThisFrame_ = true;
    blink_ = 0;
    EventSystem::current().SetSelectedGameObject(gameObject());
    Show();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that calls this method again returns at once and
    // onEndEdit does not repeat.
    focused_ = false;
    Show();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

// Disabling drops the focus without raising onEndEdit.
void InputField::OnDisable() {
    Selectable::OnDisable();
    focused_ = false;
}

void InputField::Update() {
    if (!focused_) return;
    // Another object took the selection (a tap elsewhere): the edit ends.
    if (!focusedThisFrame_ && EventSystem::current().currentSelectedGameObject() != gameObject()) {
        DeactivateInputField();
        return;
    }
    focusedThisFrame_ = false;
    std::string t = text_;
    for (Key k : Input::keysDown()) {
        if (k == Key::Backspace && !t.empty()) {
            auto chars = Engine::Fonts::DecodeUtf8(t);
            chars.pop_back();
            t = Engine::Fonts::EncodeUtf8(chars);
        } else if (k == Key::Return || k == Key::Escape) {
            // Text typed in the same frame is stored first, so onValueChanged comes before
            // onEndEdit.
            SetText(t + Input::text());
            DeactivateInputField();
            return;
        }
    }
    SetText(t + Input::text());
    blink_ += Time::unscaledDeltaTime();
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    Show();
}

void InputField::Show() {
    if (Text* label = textComponent.get()) {
        // Half a second on, half a second off: blink_ 0.7 gives 1, which is odd, so the caret is
        // hidden.
        const bool caret = focused_ && static_cast<int>(blink_ * 2) % 2 == 0;
        label->SetText(text_ + (caret ? "|" : ""));
    }
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty() && !focused_);
}

void InputField::Deserialize(TemplateReader& r) {
    Selectable::Deserialize(r);
    if (r.Has("textComponent")) r.Ref("textComponent", textComponent);
    if (r.Has("placeholder")) r.Ref("placeholder", placeholder);
    r.Read("characterLimit", characterLimit);
    const std::string c = r.String("contentType", "Standard");
    contentType = c == "IntegerNumber"  ? ContentType::IntegerNumber
                  : c == "Alphanumeric" ? ContentType::Alphanumeric
                  : c == "Name"         ? ContentType::Name
                                        : ContentType::Standard;
    // Must follow characterLimit and contentType, which Filter reads. Stored directly, so loading
    // raises no onValueChanged.
    text_ = Filter(r.String("text", ""));
    Show();
    r.Listeners("onValueChanged", onValueChanged);
    r.Listeners("onEndEdit", onEndEdit);
}

} // namespace Engine::UI
