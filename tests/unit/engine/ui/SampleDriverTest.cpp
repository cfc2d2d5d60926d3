// The widget sample driven through the automation driver's JSON commands, the way a script or
// an end-to-end test drives the game: taps and drags go through the real input queue.
#include "engine/driver/Driver.h"
#include "engine/resources/Template.h"
#include "engine/ui/RecycledScrollList.h"
#include "engine/ui/Selectable.h"
#include "support/UiFixture.h"

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

using namespace Engine;
using namespace Engine::UI;
using nlohmann::json;

// Each test gets a fresh copy of the sample's object tree. Tests hook listeners straight onto its
// widgets through Get, send input as JSON through Drive, and then check the widgets or the
// answers.
class SampleDriver : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        std::ifstream in(std::string(QUILTRA_TEST_DATA_DIR) + "/templates/WidgetSample.json");
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto t = Template::Parse(text, "WidgetSample.json");
        // A failed ASSERT in SetUp makes the test framework skip the test body, so the tests can
        // use root without checking it.
        ASSERT_TRUE(t);
        root = t->Instantiate();
        ASSERT_NE(root, nullptr);
        Frames(2);
    }
    // Screen pixels of a canvas point, as the driver takes them.
    static json Px(Vector2 canvas) {
        const Vector2 s = Loop::CanvasToScreen(canvas);
        return json::array({s.x, s.y});
    }
    // Runs requests through the driver; returns the answers.
    static std::vector<json> Drive(const std::vector<json>& requests) {
        // The driver speaks one JSON object per line. dump() without an indent writes no line
        // breaks, so each request stays on its own line.
        std::stringstream in, out;
        for (const json& r : requests)
            in << r.dump() << "\n";
        Driver::Run(in, out);
        std::vector<json> answers;
        // Blank lines are skipped because json::parse throws on empty input.
        for (std::string line; std::getline(out, line);)
            if (!line.empty()) answers.push_back(json::parse(line));
        return answers;
    }
    // Gives null when the path or the component does not exist, so the paths used by the tests
    // must match the names in the template.
    template <class T> T* Get(const std::string& path) {
        GameObject* o = root->Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    GameObject* root = nullptr;
};

TEST_F(SampleDriver, TapRaisesTheButtonsClickButNotTheLockedOnes) {
    int play = 0, locked = 0;
    Get<Button>("Controls/PlayButton")->onClick.AddListener([&] { ++play; });
    Get<Button>("Controls/DisabledButton")->onClick.AddListener([&] { ++locked; });
    // Requests address objects by a "//Name" locator, while Get needs the path from the root. The
    // answer to the tap on the disabled button is not examined; what counts is that its click is
    // not raised.
    const auto answers = Drive({{{"id", 1}, {"cmd", "tap"}, {"at", "//PlayButton"}},
                                {{"id", 2}, {"cmd", "tap"}, {"at", "//DisabledButton"}},
                                {{"id", 3}, {"cmd", "find"}, {"locator", "//Title"}}});
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_TRUE(answers[0]["ok"].get<bool>());
    EXPECT_EQ(play, 1);
    EXPECT_EQ(locked, 0);
    EXPECT_EQ(answers[2]["result"]["text"], "Quiltra widgets");
}

TEST_F(SampleDriver, DraggingTheSliderChangesItsValue) {
    auto* slider = Get<Slider>("Slider");
    // The drag points come from the laid-out rectangle, so the test holds wherever the template
    // puts the slider.
    const Rect track = root->Find("Slider")->transform().worldRect();
    const float y = track.center().y;
    Drive({{{"id", 1},
            {"cmd", "drag"},
            {"from", Px({track.x + track.width * 0.3f, y})},
            {"to", Px({track.x + track.width * 0.8f, y})}}});
    EXPECT_NEAR(slider->value(), 0.8f, 0.02f);
    const Rect handle = root->Find("Slider/Handle Area/Handle")->transform().worldRect();
    // The handle has to follow the value: its centre lies within 2 canvas units of the release
    // point.
    EXPECT_NEAR(handle.center().x, track.x + track.width * 0.8f, 2);
}

TEST_F(SampleDriver, DragInTheRecycledListScrollsItAndReusesCells) {
    auto* list = Get<RecycledScrollList>("List");
    std::vector<std::pair<GameObject*, int>> filled;
    // Replaces the list's data callback after the first frames have run, so only cells filled from
    // here on are recorded.
    list->provideData = [&](GameObject* cell, int index) { filled.emplace_back(cell, index); };
    const int made = list->createdCellCount();
    // The cells in use before the drag. CellAt may give null for an index, and those indices are
    // left out.
    std::set<GameObject*> cells;
    for (int i = 0; i < list->totalCount; ++i)
        if (GameObject* c = list->CellAt(i)) cells.insert(c);
    const Rect view = root->Find("List")->transform().worldRect();
    // The drag crosses the view from its low y edge to its high one, 40 units inside each so that
    // both ends hit the list. The 30 extra frames give the list time to move on after the release.
    Drive({{{"id", 1},
            {"cmd", "drag"},
            {"from", Px({view.center().x, view.yMin() + 40})},
            {"to", Px({view.center().x, view.yMax() - 40})},
            {"frames", 20}},
           {{"id", 2}, {"cmd", "step"}, {"frames", 30}}});
    EXPECT_GT(list->firstVisibleIndex(), 3);
    ASSERT_FALSE(filled.empty());
    // Counts fills, not distinct cells: a cell from before the drag that is filled twice counts
    // twice.
    int reused = 0;
    for (auto& [cell, index] : filled)
        reused += static_cast<int>(cells.count(cell));
    EXPECT_GE(reused, 3) << "a row scrolled out comes back as a row scrolled in";
    EXPECT_LE(list->createdCellCount(), made + 3) << "at most one more row is ever made";
}

TEST_F(SampleDriver, TapOnTheTransparentCornerOfAnAlphaTestedImageReachesWhatLiesBelow) {
    int ring = 0, square = 0;
    Get<Button>("AlphaTest/Ring")->onClick.AddListener([&] { ++ring; });
    Get<Button>("AlphaTest")->onClick.AddListener([&] { ++square; });
    const Rect r = root->Find("AlphaTest")->transform().worldRect();
    // The first tap lands 4 units inside the corner of the square, where the ring's image is
    // transparent, and goes to the square. The second hits the centre and goes to the ring alone,
    // so each counter ends at 1.
    Drive({{{"id", 1}, {"cmd", "tap"}, {"at", Px({r.x + 4, r.y + 4})}},
           {{"id", 2}, {"cmd", "tap"}, {"at", Px(r.center())}}});
    EXPECT_EQ(square, 1);
    EXPECT_EQ(ring, 1);
}
