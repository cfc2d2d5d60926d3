// A label that names a string-table key shows the current language's text and follows changes.
#include "common/localization/LocalizedText.h"
#include "common/localization/StringTableService.h"
#include "engine/resources/Template.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace {
using Tamrook::Localization::StringTableService;

// Builds labels from template text and switches the language through the service, with no
// LocalizationManager involved.
class LocalizedTextTest : public GameTest {
protected:
    // Looks the index up by code, so the tests don't depend on the order of the list. An unknown
    // code gives -1.
    int Index(const std::string& code) {
        const auto& locales = StringTableService::Instance().AvailableLocales();
        for (size_t i = 0; i < locales.size(); ++i)
            if (locales[i].code == code) return static_cast<int>(i);
        return -1;
    }
    // The key is pasted into the JSON as it is, so it must not need escaping. Returns null if the
    // template can't be instantiated.
    Engine::UI::Text* Label(const std::string& key) {
        const auto t = Engine::Template::Parse(
            R"({"name": "Label", "components": [{"type": "Text", "text": "template text"},
                {"type": "LocalizedText", "key": ")" +
                key + R"("}]})",
            "label.json");
        Engine::GameObject* o = t->Instantiate();
        return o ? o->GetComponent<Engine::UI::Text>() : nullptr;
    }
};

TEST_F(LocalizedTextTest, ShowsTheKeysTextAndFollowsTheLanguage) {
    auto& service = StringTableService::Instance();
    service.Initialize();
    service.SelectLocale(Index("en"));
    Engine::UI::Text* label = Label("key_retry");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Try again");
    // The label already exists and isn't touched by the test, so the new text proves that it
    // follows the service.
    service.SelectLocale(Index("de"));
    EXPECT_EQ(label->text(), "Nochmal");
    EXPECT_EQ(Label("key_that_is_not_there")->text(), "") << "a missing key leaves the label empty";
}

TEST_F(LocalizedTextTest, WithoutATableTheTemplatesTextStays) {
    // This test doesn't initialize the service, so there is no table to ask. That differs from a
    // missing key in a loaded table, which empties the label.
    EXPECT_EQ(Label("key_retry")->text(), "template text");
}

TEST_F(LocalizedTextTest, AKeylessLabelIsALoadError) {
    TestSupport::LogCapture log;
    // The failure shows when the label is built and not as an empty text later: no object is made,
    // and the log names the missing key.
    EXPECT_EQ(Label(""), nullptr);
    ASSERT_FALSE(log.errors.empty());
    EXPECT_NE(log.errors.front().find("needs a \"key\""), std::string::npos);
}

} // namespace
