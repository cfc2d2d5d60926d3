// Banners in the running program: the banner harness (--template Dev/BannerHarness) brings up the
// banner layer and the achievements manager; the script reaches grades through the driver, opens
// and closes the harness's popup and taps through the real input queue. 60 frames a second.
#include "support/DriverScript.h"

#include <gtest/gtest.h>

namespace {
using json = nlohmann::json;

TEST(Banners, ReachedGradesShowBannersThatWaitForPopupsAndReportTaps) {
    auto answers = TestSupport::RunDriverScript(R"({"id":1,"cmd":"step","frames":5}
{"id":2,"cmd":"achievement_progress","type":1,"value":5}
{"id":3,"cmd":"wait_for","locator":"//InGameNotificationItemRenderer","state":"active","frames":400}
{"id":4,"cmd":"banners"}
{"id":5,"cmd":"wait_for","locator":"//InGameNotificationItemRenderer","state":"gone","frames":600}
{"id":6,"cmd":"tap","at":"//OpenPopup"}
{"id":7,"cmd":"achievement_progress","type":2,"value":10}
{"id":8,"cmd":"step","frames":400}
{"id":9,"cmd":"banners"}
{"id":10,"cmd":"tap","at":"//Popup/Panel/Close"}
{"id":11,"cmd":"wait_for","locator":"//InGameNotificationItemRenderer","state":"active","frames":400}
{"id":12,"cmd":"step","frames":30}
{"id":13,"cmd":"tap","at":"//InGameNotificationItemRenderer"}
{"id":14,"cmd":"wait_for","locator":"//InGameNotificationItemRenderer","state":"gone","frames":60}
{"id":15,"cmd":"find","locator":"//Selected"}
{"id":16,"cmd":"quit"}
)",
                                                "--template Dev/BannerHarness");
    ASSERT_EQ(answers.count(16), 1u) << "the session ran to its end";
    for (const auto& [id, answer] : answers)
        EXPECT_TRUE(answer["ok"].get<bool>()) << id << ": " << answer.dump();

    // A reached grade: the banner slides in after its 2 s delay (one more frame loads its view)...
    EXPECT_EQ(answers[2]["result"]["claimable"], 1);
    EXPECT_NEAR(answers[3]["result"]["frames"].get<int>(), 121, 2);
    const json& shown = answers[4]["result"]["banners"];
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["state"], "shown");
    EXPECT_EQ(shown[0]["title"], "Achievement unlocked!");
    EXPECT_EQ(shown[0]["description"], "Puzzle Master");
    // ...and leaves after its 3.5 s, closing in 0.25 s.
    EXPECT_NEAR(answers[5]["result"]["frames"].get<int>(), 210 + 15, 3);

    // With the popup open, the next banner waits with its delay frozen, and shows after it closes.
    const json& waiting = answers[9]["result"]["banners"];
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0]["state"], "waiting");
    EXPECT_FLOAT_EQ(waiting[0]["delay"].get<float>(), 2.0f);
    EXPECT_NEAR(answers[11]["result"]["frames"].get<int>(), 120, 2);

    // A tap on the banner is reported (the harness counts it and closes the banners).
    EXPECT_EQ(answers[15]["result"]["text"], "Banner taps: 1");
    EXPECT_LE(answers[14]["result"]["frames"].get<int>(), 20);
}

} // namespace
