/*
 * Rebuilds the language rows from the available locales on each showing and routes their taps back
 * to the popup. BuildList gives every row its index, and UpdateRows derives both title and mark
 * from that index, so it can run again after a tap without a rebuild. The list order is the locale
 * order, and the same index goes out in the custom action.
 */
#include "ui/popups/settings/SelectLanguagePopup.h"

#include "common/Constants.h"
#include "common/localization/StringTableService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsUtil.h"
#include "ui/navigation/UIManager.h"

namespace Kestrim::Pazzim::UI::Popups {
namespace {
using ListItems::LanguageItem;
using Tamrook::Analytics::AnalyticsEvent;
using Tamrook::Localization::StringTableService;

// The language's name in that language, or its code when its table has none.
std::string NameInItself(int index) {
    const auto& languages = StringTableService::Instance();
    if (const auto table = languages.TableOf(index))
        if (const auto it = table->find("language"); it != table->end()) return it->second;
    const auto& locales = languages.AvailableLocales();
    // An index outside the list gives an empty title instead of reading past the end.
    return index >= 0 && index < static_cast<int>(locales.size()) ? locales[index].code : "";
}
} // namespace

void SelectLanguagePopup::Deserialize(Engine::TemplateReader& r) {
    BasePopup::Deserialize(r);
    r.Required("tileList", tileList);
}

void SelectLanguagePopup::InternalShow() {
    BuildList();
    Tamrook::Analytics::AnalyticsUtil::SendEvent(AnalyticsEvent::EventAMPopup,
                                                 {{AnalyticsEvent::ParameterPopupId, "select_language"},
                                                  {AnalyticsEvent::ParameterShowReason, "click"},
                                                  {AnalyticsEvent::ParameterAction, "show"}});
}

void SelectLanguagePopup::BuildList() {
    Engine::GameObject* list = tileList.get();
    // Goes from the last child to the first, so the indexes still to visit stay valid whatever
    // leaves the list.
    for (int i = list->childCount() - 1; i >= 0; --i) {
        Engine::GameObject* row = list->GetChild(i);
        row->SetActive(false); // out of the layout at once; destroyed at the end of the frame
        Engine::Object::Destroy(row);
    }
    languageChildren.clear();
    const Engine::TemplatePtr prefab = Engine::Resources::LoadTemplate(LanguageItem::TemplatePath);
    const int count = static_cast<int>(StringTableService::Instance().AvailableLocales().size());
    // Without the template the loop does not run and the list stays empty.
    for (int i = 0; i < count && prefab; ++i) {
        Engine::GameObject* row = prefab->Instantiate(list);
        LanguageItem* item = row ? row->GetComponent<LanguageItem>() : nullptr;
        // Every row comes from the same template, so the next one would fail too: the loop stops
        // at the first failure.
        if (!item) {
            Engine::Debug::LogError(std::string("SelectLanguagePopup: \"") + LanguageItem::TemplatePath +
                                    "\" is not a language row; the list stays short");
            if (row) Engine::Object::Destroy(row);
            break;
        }
        UIManager::ReapplyAssets(row);
        // Names the row by its index and its place counted from one: the first is "0_1".
        row->SetName(std::to_string(i) + "_" + std::to_string(i + 1));
        item->index = i;
        row->SetAsLastSibling();
        languageChildren.emplace_back(item);
    }
    // Needs the rows collected and their indexes set, as both title and mark come from the index.
    UpdateRows();
    Engine::Resources::UnloadUnusedAssets();
    const Engine::Ref<SelectLanguagePopup> self(this);
    // Replaces the callback of any earlier popup. It stays set after this popup is gone, when self
    // gives null and a tap does nothing here.
    LanguageItem::OnItemSelected = [self](LanguageItem* item, int index) {
        if (SelectLanguagePopup* popup = self.get()) popup->OnItemSelected(item, index);
    };
}

void SelectLanguagePopup::UpdateRows() {
    const int stored =
        Engine::PlayerPrefs::GetInt(Constants::SelectedLanguage, Constants::SelectedLanguageDefault);
    // A negative stored value names no row, so the mark falls back to the service's selected
    // index: a stored 2 marks the third row, while -1 with a selected index of 0 marks the first.
    const int marked = stored >= 0 ? stored : StringTableService::Instance().SelectedIndex();
    for (const auto& ref : languageChildren) {
        if (LanguageItem* item = ref.get()) {
            item->title->SetText(NameInItself(item->index));
            item->SetSelected(item->index == marked);
        }
    }
}

void SelectLanguagePopup::OnItemSelected(LanguageItem*, int index) {
    // Raised before the rows are updated, so a choice that the handler stores during this call is
    // the one UpdateRows reads and marks.
    CustomAction(std::to_string(index));
    UpdateRows();
}

} // namespace Kestrim::Pazzim::UI::Popups
