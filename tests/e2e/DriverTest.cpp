// The automation driver, run as a person's script would run it: the real program, headless,
// reading its requests from a file.
#include "support/DriverScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {
using json = nlohmann::json;
using TestSupport::RunDriverScript;
} // namespace

// Good and bad requests are mixed on purpose: a bad one must be answered with an error and the
// session must go on to the quit.
TEST(DriverSession, InstantiatesStepsAndFinds) {
    const std::string sample = std::string(QUILTRA_TEST_DATA_DIR) + "/templates/DriverSample.json";
    // Answers are matched by id, not by position, so id 11 may stand between 7 and 8. The line
    // that is not JSON carries no id, and its answer is found under -1.
    auto answers = RunDriverScript(R"({"id":1,"cmd":"hello"}
{"id":2,"cmd":"step","frames":5}
{"id":3,"cmd":"find","locator":"Main/Popups/WinPopup/Title"}
{"id":4,"cmd":"find","locator":"//Hidden"}
{"id":5,"cmd":"find","locator":"Main/Nope"}
{"id":6,"cmd":"wait_for","locator":"//Hidden","state":"active","frames":3}
this is not json
{"id":7,"cmd":"launch_rockets"}
{"id":11,"cmd":5}
{"id":8,"cmd":"tap","at":"//Nowhere"}
{"id":9,"cmd":"tap","at":"//Title"}
{"id":10,"cmd":"quit"}
)",
                                   "--template " + sample);
    ASSERT_EQ(answers.count(10), 1u) << "the session ran to its end";
    EXPECT_TRUE(answers[1]["ok"].get<bool>());
    EXPECT_EQ(answers[2]["result"]["frame"], 5);

    const json& title = answers[3]["result"];
    EXPECT_TRUE(title["exists"].get<bool>());
    EXPECT_TRUE(title["activeInHierarchy"].get<bool>());
    // 800 wide, centred on the 1080 x 1920 canvas; 120 high at the popup's top edge.
    EXPECT_NEAR(title["rect"][0].get<float>(), 140, 0.01);
    // Canvas units with y upwards: the middle is at 960, the popup's top edge 300 above it, and
    // the title hangs 120 below that edge, so its lower edge is at 1140.
    EXPECT_NEAR(title["rect"][1].get<float>(), 960 + 300 - 120, 0.01);
    EXPECT_NEAR(title["rect"][2].get<float>(), 800, 0.01);

    EXPECT_TRUE(answers[4]["result"]["exists"].get<bool>());
    EXPECT_FALSE(answers[4]["result"]["activeInHierarchy"].get<bool>());
    // Searching for something absent succeeds with exists false, while a tap on it is a notFound
    // error.
    EXPECT_FALSE(answers[5]["result"]["exists"].get<bool>());
    EXPECT_EQ(answers[6]["error"]["type"], "timeout");
    EXPECT_EQ(answers[-1]["error"]["type"], "badCommand");
    EXPECT_EQ(answers[7]["error"]["type"], "badCommand");
    EXPECT_EQ(answers[11]["error"]["type"], "badCommand") << "a command that is not a text";
    EXPECT_EQ(answers[8]["error"]["type"], "notFound");
    EXPECT_TRUE(answers[9]["ok"].get<bool>());
}
