#pragma once
// A one-line text entry: a tap focuses it; while focused it takes typed text, Backspace, Return
// (ends the edit) and Escape (ends it too), and shows a blinking caret. The placeholder shows
// while the text is empty.
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber, Alphanumeric, Name };
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0; // 0: no limit, counted in characters
    ContentType contentType = ContentType::Standard;
    UnityEvent<std::string> onValueChanged;
    UnityEvent<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& text); // notifies
    void SetTextWithoutNotify(const std::string& text);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;
    void Deserialize(TemplateReader& reader) override;

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    std::string Filter(const std::string& typed) const;
    void Show();
    std::string text_;
    bool focused_ = false;
    bool focusedThisFrame_ = false;
    float blink_ = 0;
};

} // namespace Engine::UI
