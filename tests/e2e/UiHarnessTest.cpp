// The user interface of the real program, driven as a person's script would drive it: the UI
// harness with a test screen template per state, switches between them, two popups opened and
// closed by taps, objects found by state and type names; and the tour with its contact sheet.
#include "engine/files/Files.h"
#include "engine/texture/ImageCodec.h"
#include "support/DataOverlay.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <map>

namespace {
using json = nlohmann::json;

// Returns what the program printed, or an empty text if it could not be started. The arguments
// pass through a shell unquoted, so paths in them must hold no spaces. The error stream is dropped
// and the exit status is not looked at, so callers judge a run by its output.
std::string RunQuiltra(const std::string& arguments) {
    std::string out;
    FILE* p = popen(
        (std::string(QUILTRA_BINARY_DIR) + "/quiltra --headless " + arguments + " 2>/dev/null").c_str(), "r");
    if (!p) return out;
    // A line longer than the 65,535 characters that fit arrives in several pieces, which the loop
    // joins again.
    char line[1 << 16];
    while (std::fgets(line, sizeof line, p))
        out += line;
    pclose(p);
    return out;
}

// Keys the answers by command id, so a test can pick one without counting lines. A later answer
// with the same id replaces the earlier one.
std::map<int, json> Answers(const std::string& out) {
    std::map<int, json> answers;
    size_t start = 0;
    // Only text up to a line break counts: an unfinished last line is left out.
    for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
        json a = json::parse(out.substr(start, end - start), nullptr, false);
        // Looking up a missing "id" adds a null, which is not a number, so an object without an id
        // is skipped just as a line that is not JSON.
        if (a.is_object() && a["id"].is_number()) answers[a["id"].get<int>()] = a;
    }
    return answers;
}

// The screen is tied to its state by the "states" entry, not by its name: "Packs" is later found
// as LevelsPacksScreenState. Name and state go into the JSON as they are, so they must not hold
// quotes or backslashes.
std::string Screen(const std::string& name, const std::string& state, bool cached) {
    return R"({"name": ")" + name + R"(", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
      "components": [{"type": "BaseScreen", "states": [")" +
           state + R"("], "isCached": )" + (cached ? "true" : "false") + R"(}],
      "children": [{"name": "Title", "components": [{"type": "Text", "text": ")" +
           name + R"("}]}]})";
}

// One session covers the switches, the popups and a screen that cannot be loaded, in that order,
// so the last part also shows that a failure leaves the program running.
TEST(UiHarness, ScreensSwitchAndTwoPopupsCloseByTaps) {
    TestSupport::DataOverlay data; // the built data folder with a screen per state
    // Only this screen is cached. After leaving it, the object must still exist but be inactive,
    // while the gameplay screen must be gone.
    data.WriteArchiveTemplate("levelspacksscreen", "screens",
                              Screen("Packs", "LevelsPacksScreenState", true));
    data.WriteArchiveTemplate("gameplayscreen", "screens", Screen("Gameplay", "GameplayScreenState", false));
    data.WriteArchiveTemplate("loadingscreen", "screens", Screen("Loading", "LoadingScreenState", false));
    // The extra file keeps the archive's folder in place while its assets are taken away, so the
    // archive is there but its template is not.
    data.Write("bundles/gameplaytabletscreen/notes.txt", "an archive without its template");
    data.Remove("bundles/gameplaytabletscreen/assets");
    TestSupport::TempFolder user;
    const std::string script = user.File("session.jsonl");
    // DiskFullPopup is opened second and so lies on top. The 30 frames let both popups open before
    // the first tap. The second tap gives a point instead of a locator, as it is meant for the
    // dimming beside the panel.
    TestSupport::TempFolder::Write(script, R"({"id":1,"cmd":"ui_splash"}
{"id":2,"cmd":"ui_goto","state":"LevelsPacksScreenState"}
{"id":3,"cmd":"find","locator":"//LevelsPacksScreenState/Title"}
{"id":4,"cmd":"ui_goto","state":"GameplayScreenState"}
{"id":5,"cmd":"find","locator":"//LevelsPacksScreenState"}
{"id":6,"cmd":"ui_goto","state":"LoadingScreenState"}
{"id":7,"cmd":"find","locator":"//GameplayScreenState"}
{"id":8,"cmd":"ui_goto","state":"LevelsPacksScreenState"}
{"id":9,"cmd":"ui_popup","type":"BadConnectionPopup"}
{"id":10,"cmd":"ui_popup","type":"DiskFullPopup"}
{"id":11,"cmd":"step","frames":30}
{"id":12,"cmd":"tap","at":"//DiskFullPopup/Panel/Button"}
{"id":13,"cmd":"ui_state"}
{"id":14,"cmd":"tap","at":[40, 900]}
{"id":15,"cmd":"ui_state"}
{"id":16,"cmd":"ui_goto","state":"GameplayTabletScreenState","frames":20}
{"id":17,"cmd":"ui_state"}
{"id":18,"cmd":"quit"}
)");
    auto answers = Answers(RunQuiltra("--ui-harness --data " + data.Path() + " --user-data " + user.Path() +
                                      " --driver-script " + script));
    ASSERT_EQ(answers.count(18), 1u) << "the session ran to its end";
    // Command 16 is left out because it must fail; it is checked at the end.
    for (int id : {1, 2, 4, 6, 8, 9, 10, 12})
        EXPECT_TRUE(answers[id]["ok"].get<bool>()) << id << ": " << answers[id].dump();

    EXPECT_EQ(answers[2]["result"]["state"], "LevelsPacksScreenState");
    EXPECT_TRUE(answers[3]["result"]["activeInHierarchy"].get<bool>()) << "found by its state's name";
    EXPECT_EQ(answers[4]["result"]["prevState"], "LevelsPacksScreenState");
    EXPECT_TRUE(answers[5]["result"]["exists"].get<bool>()) << "the cached packs screen is kept";
    EXPECT_FALSE(answers[5]["result"]["active"].get<bool>());
    EXPECT_FALSE(answers[7]["result"]["exists"].get<bool>()) << "the gameplay screen is not cached";
    EXPECT_EQ(answers[10]["result"]["top"], "DiskFullPopup");

    // One of two popups is closed, so the dimming has to stay for the one that is left.
    const json& afterButton = answers[13]["result"];
    EXPECT_EQ(afterButton["top"], "BadConnectionPopup") << "the button closed the popup on top";
    EXPECT_TRUE(afterButton["background"]["active"].get<bool>());
    EXPECT_EQ(afterButton["popupIndex"], 1);

    // With the last popup gone the dimming must go too, or it would still lie over the screen.
    const json& afterBackground = answers[15]["result"];
    EXPECT_FALSE(afterBackground["hasActivePopups"].get<bool>()) << "a tap on the dimming closed the other";
    EXPECT_FALSE(afterBackground["background"]["active"].get<bool>());

    // The failed switch is reported as an error answer, and the state asked for afterwards is
    // still the one from command 8.
    EXPECT_FALSE(answers[16]["ok"].get<bool>()) << "an archive without its template";
    EXPECT_EQ(answers[16]["error"]["type"], "failed");
    EXPECT_EQ(answers[17]["result"]["state"], "LevelsPacksScreenState")
        << "the screen stayed; the program runs on";
}

// The tour needs no script: the program walks through its stops by itself and writes a picture
// named after each into the folder.
TEST(Tour, PhotographsEveryStopAndLaysThemOutOnASheet) {
    TestSupport::TempFolder dir;
    const std::string out = RunQuiltra("--tour " + dir.Path() + " --lang de");
    EXPECT_NE(out.find("screenshots and sheet.png"), std::string::npos) << out;
    // Checks that the pictures exist, not what they show. A stop that is renamed in the program
    // has to be renamed here as well.
    for (const char* stop :
         {"splash", "state_EmptyState", "state_GameplayScreenState", "state_LevelsPacksScreenState",
          "state_LoadingScreenState", "topbar_pack_open_LevelsPacksScreenState", "popup_BadConnectionPopup",
          "popup_DiskFullPopup", "popups_stacked", "preloader", "debug_widgets"})
        EXPECT_TRUE(Engine::Files::Exists(dir.File(std::string(stop) + ".png"))) << stop;
    EXPECT_FALSE(Engine::Files::Exists(dir.File("state_GameplayTabletScreenState.png")))
        << "a tablet state on a phone";
    // Reading and decoding can each come back empty, so both are asserted before the value is
    // used.
    auto bytes = Engine::Files::ReadAllBytes(dir.File("sheet.png"));
    ASSERT_TRUE(bytes);
    auto sheet = Engine::ImageCodec::Decode(*bytes);
    ASSERT_TRUE(sheet);
    // 4 * 270 is 1080, so four pictures 270 wide with no gaps between them would not be enough.
    EXPECT_GT(sheet->width, 4 * 270) << "half-size phone screenshots side by side";
}

} // namespace
