// Templates: building trees, reading values and references, template listeners, and bad input.
#include "engine/resources/Template.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using namespace Engine;

namespace {
// Reads one field of every kind these tests need, so a single JSON document covers a reference, a
// list of references, numbers, a colour and listeners.
struct Panel : Behaviour {
    Ref<GameObject> title;
    std::vector<Ref<GameObject>> items;
    float speed = 0;
    int count = 0;
    Color tint;
    UnityEvent<> onClick;
    bool awakeSawTitle = false;
    int clicks = 0;
    void Deserialize(TemplateReader& r) override {
        r.Ref("title", title);
        r.Refs("items", items);
        speed = r.Float("speed", 1);
        // The fallback 7 differs from the member's initial 0, so a test that finds 7 knows that
        // Int ran and turned the value down.
        count = r.Int("count", 7);
        tint = r.ColorValue("tint");
        r.Listeners("onClick", onClick);
    }
    void Awake() override {
        // Taken during Awake because a look at title after Build could not tell whether the
        // reference was set before or after Awake.
        awakeSawTitle = static_cast<bool>(title);
        // The name is what a listener's "method" in the template refers to. Deserialize has
        // already read the listeners by now, so the name has to be found later than the read.
        RegisterAction("Clicked", [this] { ++clicks; });
    }
};

class TemplateTest : public EngineTest {
protected:
    TestSupport::LogCapture log;
    // A reference into log, so clearing it clears the capture itself. It must stay declared after
    // log, since members are initialised in order.
    std::vector<std::string>& errors = log.errors;
    void SetUp() override {
        EngineTest::SetUp();
        // Must come before the first Build: the "type" text is looked up by this name, and an
        // unregistered one is an error.
        ComponentRegistry::Add<Panel>("Panel");
    }
    // The source name "test.json" is what the error test looks for in messages. The result is null
    // when Parse gives nothing or Instantiate gives null.
    GameObject* Build(const std::string& text) {
        auto t = Template::Parse(text, "test.json");
        return t ? t->Instantiate() : nullptr;
    }
};

// Panel sits on the root, so "Content/A" and "/Content/B" start from the same object here; the
// nested test tells the two forms apart. A is inactive, which shows that references reach inactive
// objects too.
const char* kPanel = R"({
  "name": "Popup",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
  "components": [{"type": "Panel", "title": "Content/Title", "items": ["Content/A", "/Content/B"],
                  "speed": 2.5, "tint": "#FF000080",
                  "onClick": [{"target": "/", "method": "Clicked"}]}],
  "children": [{"name": "Content", "children": [
      {"name": "Title", "rect": {"sizeDelta": [200, 50]}},
      {"name": "A", "active": false}, {"name": "B"}]}]
})";
} // namespace

TEST_F(TemplateTest, BuildsTreeAndResolvesReferencesBeforeAwake) {
    GameObject* root = Build(kPanel);
    ASSERT_NE(root, nullptr);
    auto* panel = root->GetComponent<Panel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->awakeSawTitle);
    EXPECT_EQ(panel->title.get(), root->Find("Content/Title"));
    ASSERT_EQ(panel->items.size(), 2u);
    EXPECT_FALSE(panel->items[0]->activeSelf());
    EXPECT_EQ(panel->items[1]->name(), "B");
    EXPECT_FLOAT_EQ(panel->speed, 2.5f);
    // The last two digits of "#FF000080" are the alpha: hex 80 is 128, so about 0.502.
    EXPECT_NEAR(panel->tint.a, 128 / 255.f, 1e-4);
    EXPECT_EQ(root->Find("Content/Title")->transform().rect().width, 200);
    // The target "/" is the root, whose Panel registered "Clicked" in its Awake.
    panel->onClick.Invoke();
    EXPECT_EQ(panel->clicks, 1);
    EXPECT_TRUE(errors.empty());
}

// The outer tree has its own Content/Title as a decoy. Paths inside Inner that were resolved from
// the outer root would find that one for the title, and nothing for Content/B.
TEST_F(TemplateTest, ANestedTemplateKeepsItsOwnPathsAndTakesTheOuterNameAndActivity) {
    TestSupport::TempFolder data;
    TestSupport::TempFolder::Write(data.File("Resources/Inner.json"), kPanel);
    // The path is global state, so it is saved here to be put back once the tree is built.
    const std::string previous = Application::streamingAssetsPath();
    Application::SetStreamingAssetsPath(data.Path());
    GameObject* root = Build(R"({"name": "Outer", "children": [
        {"name": "Content", "children": [{"name": "Title"}]},
        {"template": "Inner", "name": "Dialog", "active": false},
        {"name": "Reader", "components": [{"type": "Panel", "title": "/Dialog/Content/Title"}]}]})");
    // Restored before the first ASSERT, because a failing ASSERT leaves the test at once and later
    // tests would inherit the temporary folder.
    Application::SetStreamingAssetsPath(previous);
    ASSERT_NE(root, nullptr);
    GameObject* dialog = root->Find("Dialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->activeSelf());
    // The inner document's "/Content/B" is its own Content, not the outer one.
    auto* inner = dialog->GetComponent<Panel>();
    ASSERT_EQ(inner->items.size(), 2u);
    EXPECT_EQ(inner->items[1].get(), dialog->Find("Content/B"));
    EXPECT_EQ(inner->title.get(), dialog->Find("Content/Title"));
    // From outside, the nested tree is addressed through its outer name, Dialog, and not through
    // Popup, its name in the inner file.
    EXPECT_EQ(root->Find("Reader")->GetComponent<Panel>()->title.get(), dialog->Find("Content/Title"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Fractions are cut towards zero, so -3.9 gives -3, and 2147483647 is the largest int that still
// passes. 3e9 and 1e20 do not fit in an int and give the fallback 7 of Panel::Deserialize.
TEST_F(TemplateTest, WholeNumbersOutsideTheIntRangeReadAsTheFallback) {
    const struct {
        const char* value;
        int expect;
    } cases[] = {{"12", 12}, {"-3.9", -3}, {"2147483647", 2147483647}, {"1e20", 7}, {"-1e20", 7}, {"3e9", 7}};
    for (const auto& c : cases) {
        GameObject* root =
            Build(std::string(R"({"components": [{"type": "Panel", "count": )") + c.value + "}]}");
        ASSERT_NE(root, nullptr) << c.value;
        EXPECT_EQ(root->GetComponent<Panel>()->count, c.expect) << c.value;
        Object::DestroyImmediate(root);
    }
}

TEST_F(TemplateTest, BadTemplatesGiveANamedErrorAndNoTree) {
    // Each opening in the first loop is matched by a closing in the second, so the text is valid
    // JSON and only its depth can be the reason for refusal.
    std::string deep = R"({"name": "X")"; // 500 levels of children
    for (int i = 0; i < 500; ++i)
        deep += R"(, "children": [{"name": "C")";
    for (int i = 0; i < 500; ++i)
        deep += "}]";
    deep += "}";
    // Each expected text is a fragment of the first message. 1e400 is beyond the range of a
    // double, so it counts as invalid JSON although its spelling is correct.
    const struct {
        std::string text;
        const char* expect;
    } cases[] = {
        {R"({"name": "X", "children": [)", "not valid JSON at byte"},
        {R"({"name": "X", "components": [{"type": "Nope"}]})", "unknown component type 'Nope'"},
        {R"({"name": "X", "components": [{"type": "Panel", "title": "Missing/Path"}]})",
         "no object at path 'Missing/Path'"},
        {R"([1, 2])", "must be a JSON object"},
        {R"({"name": "X", "children": [{"size": 1e400}]})", "not valid JSON"},
        {R"({"name": 5})", "'name' is not a text"},
        {R"({"name": "X", "children": [{"name": "C", "active": "yes"}]})", "'active' is not true or false"},
        {R"({"name": "X", "active": 1})", "'active' is not true or false"},
        {R"({"name": "X", "components": [{"type": 3}]})", "'type' is not a text"},
        {deep, "nested deeper than 128 levels"},
    };
    for (const auto& c : cases) {
        // Without this, errors[0] would still be the message of the previous case.
        errors.clear();
        EXPECT_EQ(Build(c.text), nullptr) << c.text;
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_NE(errors[0].find("test.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.expect), std::string::npos) << errors[0];
        // A frame runs before the roots are read, so that deferred destruction has had its chance.
        Frames(1);
        EXPECT_TRUE(SceneManager::roots().empty()) << "nothing half-built stays: " << c.text;
    }
}

TEST_F(TemplateTest, MissingSpriteIsReportedButTheRestLoads) {
    struct Picture : Behaviour {
        SpritePtr sprite;
        void Deserialize(TemplateReader& r) override { sprite = r.Sprite("sprite"); }
    };
    ComponentRegistry::Add<Picture>("Picture");
    GameObject* root = Build(R"({"name": "P", "components": [{"type": "Picture", "sprite": "Sprites/none#x"}],
                                 "children": [{"name": "Child"}]})");
    ASSERT_NE(root, nullptr);
    // A missing sprite is not fatal, unlike a reference to a missing path, which gives no tree at
    // all.
    EXPECT_NE(root->Find("Child"), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("Sprites/none#x"), std::string::npos);
}
