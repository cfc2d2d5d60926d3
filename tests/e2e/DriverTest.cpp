// The automation driver, run as a person's script would run it: the real program, headless,
// reading its requests from a file.
#include "support/DriverScript.h"

#include <gtest/gtest.h>

namespace {
using json = nlohmann::json;
using TestSupport::RunDriverLines;
using TestSupport::RunDriverScript;
} // namespace

TEST(DriverSession, InstantiatesStepsAndFinds) {
    const std::string sample = std::string(QUILTRA_TEST_DATA_DIR) + "/templates/DriverSample.json";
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
    // 800 wide, centred on the 1080 x 1920 canvas; 120 high at the popup's top edge (y up).
    const std::vector<float> canvas = title["canvasRect"].get<std::vector<float>>();
    EXPECT_EQ(canvas, (std::vector<float>{140, 960 + 300 - 120, 800, 120}));
    // In the 540 x 960 window (half the canvas), y down: the system tap and drag take.
    const std::vector<float> window = title["rect"].get<std::vector<float>>();
    EXPECT_EQ(window, (std::vector<float>{70, 960 - (960 + 300) * 0.5f, 400, 60}));

    EXPECT_TRUE(answers[4]["result"]["exists"].get<bool>());
    EXPECT_FALSE(answers[4]["result"]["activeInHierarchy"].get<bool>());
    EXPECT_FALSE(answers[5]["result"]["exists"].get<bool>());
    EXPECT_EQ(answers[6]["error"]["type"], "timeout");
    EXPECT_EQ(answers[-1]["error"]["type"], "badCommand");
    EXPECT_EQ(answers[7]["error"]["type"], "badCommand");
    EXPECT_EQ(answers[11]["error"]["type"], "badCommand") << "a command that is not a text";
    EXPECT_EQ(answers[8]["error"]["type"], "notFound");
    EXPECT_TRUE(answers[9]["ok"].get<bool>());
}

// Requests are read strictly: each bad one gets "badArguments" naming the member, in our words,
// and the session goes on.
TEST(DriverSession, BadRequestsAreAnsweredAndTheSessionGoesOn) {
    const struct {
        std::string line;
        std::string type, says;
    } cases[] = {
        {"{\"id\":1,\"cmd\":\"find\",\"locator\":\"\xff\xfe\"}", "badArguments", "not UTF-8"},
        {R"({"id":2,"cmd":"hello","x":)" + std::string(200000, '[') + std::string(200000, ']') + "}",
         "badArguments", "nested deeper than"},
        {R"({"id":3,"cmd":"step","frames":-1})", "badArguments",
         "\"frames\" must be a whole number from 0 to"},
        {R"({"id":4,"cmd":"step","frames":100000000})", "badArguments", "\"frames\""},
        {R"({"id":5,"cmd":"step","frames":"ten"})", "badArguments", "not \"ten\""},
        {R"({"id":6,"cmd":"wait_for","locator":"//X","state":"shiny"})", "badArguments",
         "\"state\" must be one of"},
        {R"({"id":7,"cmd":"key"})", "badArguments", "\"key\" is required"},
        {R"({"id":8,"cmd":"key","key":"enter"})", "badArguments", "\"key\" must be one of back, escape"},
        {R"({"id":9,"cmd":"clock","tz":"Mars/Olympus_Mons"})", "badArguments",
         "\"tz\" must name a time zone"},
        {R"({"id":10,"cmd":"clock","advance":"soon"})", "badArguments", "\"advance\""},
        {R"({"id":11,"cmd":"find","locator":7})", "badArguments", "\"locator\" must be a text"},
        {R"({"id":12,"cmd":"tap"})", "badArguments", "\"at\" is required"},
        {R"({"id":13,"cmd":"drag","from":[1,2],"to":{"x":3}})", "badArguments", "\"to\" must be"},
        {R"({"id":14,"cmd":"tap","at":[10,10],"frames":0})", "badArguments", "\"frames\""},
        {R"({"id":15,"cmd":"screenshot"})", "badArguments", "\"path\" is required"},
        {R"({"id":16,"cmd":"solve","maxFrames":-5})", "badArguments", "\"maxFrames\""},
        {"{\"id\":17,", "badCommand", "not a JSON object"},
    };
    std::string script;
    for (const auto& c : cases)
        script += c.line + "\n";
    script += R"({"id":99,"cmd":"clock","tz":"Europe/Berlin","set":"2027-01-31T23:59:00"})"
              "\n";
    script += R"({"id":100,"cmd":"quit"})"
              "\n";
    const std::vector<json> answers = RunDriverLines(script);
    ASSERT_EQ(answers.size(), std::size(cases) + 2) << "every line got one answer";
    for (size_t i = 0; i < std::size(cases); ++i) {
        const json& a = answers[i];
        ASSERT_TRUE(a.is_object()) << cases[i].says;
        EXPECT_FALSE(a["ok"].get<bool>()) << cases[i].says;
        EXPECT_EQ(a["error"]["type"], cases[i].type) << cases[i].says;
        const std::string message = a["error"]["message"].get<std::string>();
        EXPECT_NE(message.find(cases[i].says), std::string::npos) << message;
        EXPECT_EQ(message.find("json.exception"), std::string::npos) << "the parser's own words: " << message;
    }
    EXPECT_EQ(answers[std::size(cases)]["result"]["now"], "2027-01-31T23:59:00");
    EXPECT_TRUE(answers.back()["ok"].get<bool>());
}
