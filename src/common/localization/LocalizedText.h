#pragma once
// Puts the current language's text of a string-table key into the Text on its object, and again
// whenever the language changes, so that templates name keys instead of texts. Template values:
// "key" (a key of the "Strings" table). A key missing from the table leaves the label empty.
#include "engine/core/Behaviour.h"

#include <string>

namespace Tamrook::Localization {

class LocalizedText : public Engine::Behaviour {
public:
    const std::string& key() const { return key_; }
    void SetKey(const std::string& key); // and shows its text at once
    void Refresh();                      // writes the text of the key into the label

    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string key_;
    uint64_t subscription_ = 0;
};

} // namespace Tamrook::Localization
