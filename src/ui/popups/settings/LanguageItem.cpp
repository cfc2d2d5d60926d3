/*
 * Wires a row's button to the shared callback and shows its selection by swapping two objects,
 * while the index it reports is set from outside.
 */
#include "ui/popups/settings/LanguageItem.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"
#include "ui/widgets/UiSounds.h"

namespace Kestrim::Pazzim::UI::ListItems {

void LanguageItem::Deserialize(Engine::TemplateReader& r) {
    r.Required("title", title);
    r.Required("selected", selected);
    r.Required("unselected", unselected);
    r.Required("button", button);
}

void LanguageItem::Awake() {
    button->onClick.AddListener(this, &LanguageItem::OnClick);
}

void LanguageItem::OnClick() {
    Widgets::PlayClick();
    if (OnItemSelected) OnItemSelected(this, index);
}

void LanguageItem::SetSelected(bool on) {
    selected->SetActive(on);
    unselected->SetActive(!on);
}

// No separate flag is kept: the active state of the mark is itself the selection.
bool LanguageItem::IsSelected() const {
    return selected->activeSelf();
}

} // namespace Kestrim::Pazzim::UI::ListItems
