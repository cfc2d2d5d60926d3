/*
 * Keeps a label in step with the string table: enabling subscribes to the service's table change
 * and writes the text once, each later change runs Refresh again, and disabling ends the
 * subscription.
 */
#include "common/localization/LocalizedText.h"

#include "common/localization/StringTableService.h"
#include "engine/resources/Template.h"
#include "engine/ui/Text.h"

namespace Tamrook::Localization {

void LocalizedText::Deserialize(Engine::TemplateReader& reader) {
    key_ = reader.String("key");
    // Only the first problem is reported: an empty key hides a missing Text.
    if (key_.empty())
        reader.Error("LocalizedText on '" + reader.self()->path() + "' needs a \"key\"");
    else if (!GetComponent<Engine::UI::Text>())
        reader.Error("LocalizedText on '" + reader.self()->path() + "' needs a Text on the same object");
}

void LocalizedText::SetKey(const std::string& key) {
    key_ = key;
    Refresh();
}

void LocalizedText::Refresh() {
    auto* label = GetComponent<Engine::UI::Text>();
    if (!label) return;
    const auto table = StringTableService::Instance().CurrentTable();
    if (!table) return; // no language yet: the label keeps what the template wrote
    const auto it = table->find(key_);
    label->SetText(it == table->end() ? std::string() : it->second);
}

void LocalizedText::OnEnable() {
    subscription_ = StringTableService::Instance().OnTableChanged.Add(
        [this](const std::shared_ptr<const StringTable>&) { Refresh(); });
    // A table selected while this object was disabled raised its event without this listener, so
    // the text is caught up here.
    Refresh();
}

void LocalizedText::OnDisable() {
    StringTableService::Instance().OnTableChanged.Remove(subscription_);
    subscription_ = 0;
}

} // namespace Tamrook::Localization
