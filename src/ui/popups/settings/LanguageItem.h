#pragma once
// One row of the language list (built-in template "ListItems/LanguageItemRenderer"): the language's
// name written in that language, and a mark on the selected one. A tap reports the row through
// the class-wide OnItemSelected, which the language popup sets. Template values: "title", "selected",
// "unselected" (exactly one of the two is shown), "button" (the row's button).
#include "engine/core/Behaviour.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <functional>

namespace Kestrim::Pazzim::UI::ListItems {

class LanguageItem : public Engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "ListItems/LanguageItemRenderer";
    using SelectedCallback = std::function<void(LanguageItem* item, int index)>;
    static inline SelectedCallback OnItemSelected; // one listener: the language popup

    Engine::Ref<Engine::UI::Text> title;
    Engine::Ref<Engine::GameObject> selected, unselected;
    Engine::Ref<Engine::UI::Button> button;
    int index = 0; // the language's place in the list of available languages

    void SetSelected(bool on);
    bool IsSelected() const;
    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void Awake() override;

private:
    void OnClick();
};

} // namespace Kestrim::Pazzim::UI::ListItems
