#pragma once
// The language popup (SelectLanguagePopup): every available language in a list, each written in
// itself, the selected one marked. A tap raises the custom action with the language's index as
// decimal text (the settings popup switches the language on it), then renames and re-marks the
// rows; the popup stays open until the player closes it. Template values: "tileList" (the rows'
// container).
#include "ui/popups/BasePopup.h"
#include "ui/popups/settings/LanguageItem.h"

#include <vector>

namespace Kestrim::Pazzim::UI::Popups {

class SelectLanguagePopup : public BasePopup {
public:
    Engine::Ref<Engine::GameObject> tileList;
    std::vector<Engine::Ref<ListItems::LanguageItem>> languageChildren; // in list order

    void InternalShow() override;
    void Deserialize(Engine::TemplateReader& reader) override;

private:
    void BuildList();
    void UpdateRows(); // titles from each row's own language, the mark on the selected language
    void OnItemSelected(ListItems::LanguageItem* item, int index);
};

} // namespace Kestrim::Pazzim::UI::Popups
