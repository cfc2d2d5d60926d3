#pragma once
// The main scene's user interface on the headless engine, for tests of screens and popups: a data
// folder of the test's own (so that it can add screen and popup templates), the UI root built by
// the harness as start-up builds it, taps through the real input queue, and recording screen and
// popup controllers that write what happens to them into one list of events.
#include "engine/resources/Template.h"
#include "support/DataOverlay.h"
#include "support/LogCapture.h"
#include "support/UiFixture.h"
#include "ui/harness/UiHarness.h"

#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

inline std::vector<std::string>& UiEvents() {
    static std::vector<std::string> events;
    return events;
}

// A screen that records its hooks ("show:<object>", "hide:<object>", "awake:<template>", "cheats:...").
class RecordingScreen : public Kestrim::Pazzim::UI::BaseScreen {
public:
    std::string tag;
    void HideScreen() override { UiEvents().push_back("hide:" + gameObject()->name()); }
    void ShowScreen() override { UiEvents().push_back("show:" + gameObject()->name()); }
    void UpdateFromCheats() override { UiEvents().push_back("cheats:" + gameObject()->name()); }
    void Deserialize(Engine::TemplateReader& reader) override {
        BaseScreen::Deserialize(reader);
        tag = reader.String("tag");
        // A view this screen cannot work without, when the template names one.
        if (reader.Bool("needsLabel")) reader.Required("label", label);
    }
    Engine::Ref<Engine::GameObject> label;

protected:
    void Awake() override { UiEvents().push_back("awake:" + tag); }
};

// A popup that records the protocol's steps ("internalShow:<type>", "internalClose:<type>",
// "reset:<type>").
class RecordingPopup : public Kestrim::Pazzim::UI::BasePopup {
public:
    // For template listeners: "Record" writes "template:<type>".
    RecordingPopup() {
        RegisterAction("Record",
                       [this] { UiEvents().push_back(std::string("template:") + ToString(popupType)); });
    }
    void InternalShow() override { UiEvents().push_back(std::string("internalShow:") + ToString(popupType)); }
    void InternalClose() override {
        UiEvents().push_back(std::string("internalClose:") + ToString(popupType));
    }
    void Reset() override {
        UiEvents().push_back(std::string("reset:") + ToString(popupType));
        BasePopup::Reset();
    }
};

// A screen template of its own archive: `states` a JSON list of state names.
inline std::string ScreenTemplate(const std::string& tag, const std::string& states, bool cached,
                                  const std::string& extra = "") {
    return R"({"name": ")" + tag + R"(", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
  "components": [{"type": "RecordingScreen", "tag": ")" +
           tag + R"(", "states": )" + states + R"(, "isCached": )" + (cached ? "true" : "false") + extra +
           R"(}],
  "children": [{"name": "Label", "components": [{"type": "Text", "text": ")" +
           tag + R"(", "font": "Comfortaa-Bold"}]}]})";
}

// A popup template: a centred 600 x 400 panel with an accept button.
inline std::string PopupTemplate(const std::string& name, bool cached,
                                 const std::string& backColor = "#000000C8", bool active = false,
                                 const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
  "components": [{"type": "RecordingPopup", "isCached": )" +
           (cached ? "true" : "false") + R"(, "backColor": ")" + backColor +
           R"(", "titleField": "Panel/Title")" + extra + R"(}],
  "children": [{"name": "Panel", "rect": {"sizeDelta": [600, 400]}, "components": [{"type": "Image"}], "children": [
    {"name": "Title", "components": [{"type": "Text", "font": "Comfortaa-Bold"}]},
    {"name": "Button", "rect": {"sizeDelta": [300, 120], "anchoredPosition": [0, -100]},
     "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"target": "/", "method": "AcceptAndClose"}]}]}]}]})";
}

} // namespace TestSupport

class UiRootTest : public GameUiTest {
protected:
    std::unique_ptr<TestSupport::DataOverlay> data;
    Kestrim::Pazzim::UI::Harness::Stage stage;

    void SetUp() override {
        GameUiTest::SetUp();
        Engine::ComponentRegistry::Add<TestSupport::RecordingScreen>("RecordingScreen");
        Engine::ComponentRegistry::Add<TestSupport::RecordingPopup>("RecordingPopup");
        TestSupport::UiEvents().clear();
        data = std::make_unique<TestSupport::DataOverlay>();
    }
    void TearDown() override {
        GameUiTest::TearDown(); // the view tree goes first, then its data folder
        data.reset();
    }
    // The UI root, built after the test wrote its templates; false when it cannot be.
    bool BuildRoot(bool tablet = false) {
        auto built = Kestrim::Pazzim::UI::Harness::Build(tablet, "en");
        if (!built) return false;
        stage = *built;
        Frames(2);
        return true;
    }
    // A screen archive for one of the UI root's entries ("LevelsPacksScreen" serves LevelsPacksScreenState).
    void WriteScreen(const std::string& name, const std::string& states, bool cached,
                     const std::string& extra = "") {
        std::string archive = name;
        for (char& c : archive)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        data->WriteArchiveTemplate(archive, "screens",
                                   TestSupport::ScreenTemplate(name, states, cached, extra));
    }
};
