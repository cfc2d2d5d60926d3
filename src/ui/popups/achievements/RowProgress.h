#pragma once
// What the achievement and quest rows share: a goal's text from its string key with "%d" replaced
// by the required amount, and the progress read-out ("4/10" and a bar, drawn by a slider or by a
// filled image, whichever the row's template has).
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>

namespace Kestrim::Pazzim::UI::Popups {

// The localized text of `key` (the key itself when the table lacks it) with "%d" replaced.
std::string GoalText(const std::string& key, int required);

struct RowProgress {
    Engine::Ref<Engine::UI::Text> label;
    Engine::Ref<Engine::UI::Slider> slider; // either this
    Engine::Ref<Engine::UI::Image> fill;    // or this, filled horizontally

    // "progress/required" and the bar at min(progress, required) / required (full when required
    // is 0 or less).
    void Show(int progress, int required) const;
    void SetBar(float amount) const;
    void SetLabelShown(bool shown) const;
    // The label, "progressSlider" and the fill image under the given keys.
    void Read(Engine::TemplateReader& reader, const char* labelKey, const char* fillKey);
};

} // namespace Kestrim::Pazzim::UI::Popups
