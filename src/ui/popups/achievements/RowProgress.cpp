/*
 * Turns a goal's key and numbers into the text and bar of a row; widgets the template does not
 * have are skipped.
 */
#include "ui/popups/achievements/RowProgress.h"

#include "common/localization/Localized.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"

#include <algorithm>

namespace Kestrim::Pazzim::UI::Popups {

std::string GoalText(const std::string& key, int required) {
    std::string text = Tamrook::Localization::Localized(key);
    if (text.empty()) text = key;
    const std::string amount = std::to_string(required);
    // The search goes on behind the inserted digits and replaces each "%d": "Solve %d" with 10
    // becomes "Solve 10".
    for (size_t at = text.find("%d"); at != std::string::npos; at = text.find("%d", at + amount.size()))
        text.replace(at, 2, amount);
    return text;
}

void RowProgress::Show(int progress, int required) const {
    if (Engine::UI::Text* text = label.get())
        text->SetText(std::to_string(progress) + "/" + std::to_string(required));
    // Only the bar is capped: 7 of 5 reads "7/5" with a full bar, while 4 of 10 fills 0.4. The
    // casts avoid integer division, which would give 0.
    SetBar(required > 0 ? static_cast<float>(std::min(progress, required)) / static_cast<float>(required)
                        : 1.f);
}

void RowProgress::SetBar(float amount) const {
    if (Engine::UI::Slider* bar = slider.get()) bar->SetValueWithoutNotify(amount);
    if (Engine::UI::Image* image = fill.get()) image->SetFillAmount(amount);
}

void RowProgress::SetLabelShown(bool shown) const {
    if (Engine::UI::Text* text = label.get()) text->gameObject()->SetActive(shown);
}

void RowProgress::Read(Engine::TemplateReader& reader, const char* labelKey, const char* fillKey) {
    reader.Ref(labelKey, label);
    reader.Ref("progressSlider", slider);
    reader.Ref(fillKey, fill);
}

} // namespace Kestrim::Pazzim::UI::Popups
