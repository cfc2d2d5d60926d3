// The start and picture popups in the real program (the UI harness: their real requesters come
// with the packs screen and the win flow), driven as a person's script would: a difficulty chosen
// and the puzzle started through the loading screen; the reward taken by the picture popup's button
// and paid once the coins have flown, with the stored values a restart would find.
#include "support/DataOverlay.h"
#include "support/DriverScript.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {
using json = nlohmann::json;

TEST(ResultPopups, StartAPuzzleThenTakeTheRewardOfAWin) {
    TestSupport::DataOverlay data; // a loading screen of its own until the real one exists
    data.WriteArchiveTemplate("loadingscreen", "screens", R"({"name": "Loading",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
        "components": [{"type": "BaseScreen", "states": ["LoadingScreenState"], "isCached": false}]})");
    TestSupport::TempFolder user;
    // A player after a win on level 3: 40 coins kept for the picture popup.
    TestSupport::TempFolder::Write(user.File("prefs.json"),
                                   R"({"ints": {"UserCoins": 100, "LastReward": 40, "CurrentMaxMainLevel": 3},
                                       "floats": {}, "strings": {"last_uid": "pp0p3"}})");
    const auto answers = TestSupport::RunDriverScript(
        R"({"id":1,"cmd":"ui_splash"}
{"id":2,"cmd":"popup_open","type":"StartPuzzlePopup","puzzle":"pp0p2"}
{"id":3,"cmd":"step","frames":30}
{"id":4,"cmd":"tap","at":"//StartPuzzlePopup/Panel/Difficulties/Diff2"}
{"id":5,"cmd":"tap","at":"//StartPuzzlePopup/Panel/StartButton"}
{"id":6,"cmd":"step","frames":10}
{"id":7,"cmd":"prefs"}
{"id":8,"cmd":"popup_open","type":"TakedPicturePopup","puzzle":"pp0p3","data":{"win_regular":40,"animate":true}}
{"id":9,"cmd":"step","frames":40}
{"id":10,"cmd":"tap","at":"//TakedPicturePopup/Bottom/Buttons/NextBtn"}
{"id":11,"cmd":"popup_data","type":"TakedPicturePopup","data":{"block_buttons":true,"hide_buttons":true,"animate_take":40}}
{"id":12,"cmd":"step","frames":20}
{"id":13,"cmd":"coins"}
{"id":14,"cmd":"step","frames":60}
{"id":15,"cmd":"popup_answers"}
{"id":16,"cmd":"coins"}
{"id":17,"cmd":"prefs"}
{"id":18,"cmd":"quit"}
)",
        "--ui-harness --data " + data.Path(), user.Path());
    ASSERT_EQ(answers.count(18), 1u) << "the session ran to its end";
    for (int id : {2, 4, 5, 8, 10, 11})
        EXPECT_TRUE(answers.at(id)["ok"].get<bool>()) << id << ": " << answers.at(id).dump();

    const json& started = answers.at(7)["result"]["ints"];
    EXPECT_EQ(started["CurrentDifficulty"], 2);
    EXPECT_EQ(started["CurrentLevelsPack"], -1);
    EXPECT_EQ(started["CurrentMainLevel"], 1) << "pp0p2 is the second main-line puzzle";
    EXPECT_EQ(started["CurrentMaxMainLevel"], 3);
    EXPECT_EQ(answers.at(7)["result"]["strings"]["pp0p2_start_type"], "main");
    EXPECT_EQ(answers.at(8)["result"]["prevState"], "EmptyState");
    EXPECT_EQ(answers.at(8)["result"]["state"], "LoadingScreenState") << "started through the loading screen";

    EXPECT_EQ(answers.at(13)["result"]["coins"], 100) << "not while the coins fly";
    EXPECT_EQ(answers.at(16)["result"]["coins"], 140);
    EXPECT_EQ(answers.at(17)["result"]["ints"]["LastReward"], 0);
    EXPECT_EQ(answers.at(15)["result"]["answers"],
              json({"custom:StartPuzzlePopup:start", "close:StartPuzzlePopup", "cancel:TakedPicturePopup",
                    "custom:TakedPicturePopup:animate_take"}));
}

} // namespace
