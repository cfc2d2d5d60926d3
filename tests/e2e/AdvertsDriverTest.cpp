// Adverts, consent and the outside services in the real program, headless, driven over the
// advert test screen (tests/data/templates/AdHarness.json): what a person checking them sees.
#include "support/DriverScript.h"

#include <gtest/gtest.h>

namespace {
using nlohmann::json;

// The data directory is compiled in through QUILTRA_TEST_DATA_DIR, so the result does not depend
// on the working directory. Each test appends its own flags to this text, which is why those begin
// with a space.
const std::string Harness() {
    return "--template " + std::string(QUILTRA_TEST_DATA_DIR) + "/templates/AdHarness.json";
}
} // namespace

// The services are started with wait false because the consent screen needs a tap from this same
// script; they are awaited only at id 4, after the tap at id 3. Each advert is then awaited until
// ready, shown, and closed through its own button.
TEST(AdvertsDriver, ConsentThenAnInterstitialAndARewardedAdvertWatchedToTheEndThenTheBanner) {
    // Filled with preferences before the run and read for the logs after it, so the folder has to
    // outlive the session.
    TestSupport::TempFolder data;
    // A player past the first level, so the banner may show.
    TestSupport::TempFolder::Write(data.File("prefs.json"), R"({"ints": {"CurrentMaxMainLevel": 3}})");
    auto a = TestSupport::RunDriverScript(R"({"id":1,"cmd":"services_start","wait":false}
{"id":2,"cmd":"wait_for","locator":"//AcceptButton","state":"active","frames":120}
{"id":3,"cmd":"tap","at":"//AcceptButton"}
{"id":4,"cmd":"ad_wait","until":"started","frames":240}
{"id":5,"cmd":"ad_wait","until":"interstitial_ready","frames":600}
{"id":6,"cmd":"ad_show_interstitial","place":"start","disable":"//MainCanvas"}
{"id":7,"cmd":"find","locator":"//MainCanvas"}
{"id":8,"cmd":"wait_for","locator":"//CloseButton","state":"active","frames":240}
{"id":9,"cmd":"tap","at":"//CloseButton"}
{"id":10,"cmd":"ad_wait","until":"rewarded_ready","frames":900}
{"id":11,"cmd":"ad_show_rewarded","place":"cheats","disable":"//MainCanvas"}
{"id":12,"cmd":"wait_for","locator":"//CloseButton","state":"active","frames":240}
{"id":13,"cmd":"tap","at":"//CloseButton"}
{"id":14,"cmd":"ad_wait","until":"outcome","frames":120}
{"id":15,"cmd":"find","locator":"//MainCanvas"}
{"id":16,"cmd":"ad_banner","action":"show"}
{"id":17,"cmd":"find","locator":"//TestBanner/Strip"}
{"id":18,"cmd":"quit"}
)",
                                          Harness() + " --ad-length 1 --ad-load-delay 0.2", data.Path());
    // Checked with ASSERT before anything else: operator[] on the map inserts a null answer for a
    // missing id, and the reads below would then throw instead of naming the cause.
    ASSERT_EQ(a.count(18), 1u) << "the session ran to its end";
    EXPECT_EQ(a[1]["result"]["consent"], "Required") << "the first run asks";
    EXPECT_TRUE(a[3]["ok"].get<bool>());
    EXPECT_EQ(a[4]["result"]["consent"], "Obtained");
    EXPECT_TRUE(a[4]["result"]["cloud"].get<bool>());
    EXPECT_TRUE(a[5]["ok"].get<bool>()) << a[5].dump();

    EXPECT_TRUE(a[6]["result"]["shown"].get<bool>()) << a[6].dump();
    EXPECT_FALSE(a[7]["result"]["active"].get<bool>()) << "the screen is off while the advert shows";
    EXPECT_TRUE(a[9]["ok"].get<bool>());

    EXPECT_TRUE(a[10]["ok"].get<bool>()) << a[10].dump();
    EXPECT_TRUE(a[11]["result"]["advertOnScreen"]["rewarded"].get<bool>());
    // The two kinds of advert are counted apart. The rewarded one ran to its end, so closing it
    // counts as one reward and no close, while the interstitial's close has its own counter.
    const json& outcome = a[14]["result"];
    EXPECT_EQ(outcome["lastRewarded"], "reward");
    EXPECT_EQ(outcome["rewards"], 1);
    EXPECT_EQ(outcome["closes"], 0);
    EXPECT_EQ(outcome["interstitialCloses"], 1);
    EXPECT_TRUE(a[15]["result"]["active"].get<bool>()) << "back on after the advert";

    EXPECT_TRUE(a[16]["result"]["bannerCreated"].get<bool>()) << a[16].dump();
    EXPECT_TRUE(a[17]["result"]["activeInHierarchy"].get<bool>());
    const json& bannerRect = a[17]["result"]["rect"]; // window pixels, y downwards, 540 x 960
    // Element 1 is the top edge and element 3 the height, so their sum is the bottom edge, which
    // has to meet the window's 960 within half a pixel.
    EXPECT_NEAR(bannerRect[1].get<float>() + bannerRect[3].get<float>(), 960, 0.5) << "at the bottom";

    // What the services recorded: revenue of both adverts in the primary service's log.
    const std::string primary = TestSupport::TempFolder::Read(data.File("analytics/primary.jsonl"));
    // The log is searched as raw text, so this also depends on the key and value being written
    // with no space around the colon.
    EXPECT_NE(primary.find("\"adKind\":\"interstitial\""), std::string::npos);
    EXPECT_NE(primary.find("\"adKind\":\"rewarded\""), std::string::npos);
    EXPECT_NE(TestSupport::TempFolder::Read(data.File("fb.data")).find("revenue"), std::string::npos);
}

// With consent accepted by a flag there is no screen to tap, so services_start can be left to wait
// and its own answer already reports the services as started.
TEST(AdvertsDriver, AcceptedConsentAndInstantAdvertsNeverWait) {
    auto a = TestSupport::RunDriverScript(R"({"id":1,"cmd":"services_start"}
{"id":2,"cmd":"ad_wait","until":"rewarded_ready","frames":900}
{"id":3,"cmd":"ad_show_rewarded","place":"hint_puzzles","wait":true}
{"id":4,"cmd":"quit"}
)",
                                          Harness() + " --accept-consent --ads-instant --ad-load-delay 0");
    ASSERT_EQ(a.count(4), 1u);
    EXPECT_TRUE(a[1]["result"]["servicesStarted"].get<bool>()) << a[1].dump();
    EXPECT_EQ(a[3]["result"]["lastRewarded"], "reward") << a[3].dump();
    // With wait true the answer comes after the outcome, when no advert is left on the screen to
    // describe.
    EXPECT_FALSE(a[3]["result"].contains("advertOnScreen"));
}

// No advert ever loads at a fill rate of 0, so the script waits for initialized; a wait for
// rewarded_ready could not succeed. The show request must still end with an outcome, or the caller
// would be left hanging.
TEST(AdvertsDriver, WithNoFillARewardedRequestTimesOutWithClosed) {
    auto a = TestSupport::RunDriverScript(R"({"id":1,"cmd":"services_start"}
{"id":2,"cmd":"ad_wait","until":"initialized","frames":300}
{"id":3,"cmd":"ad_show_rewarded","place":"failed","wait":true}
{"id":4,"cmd":"quit"}
)",
                                          Harness() + " --accept-consent --ad-fill-rate 0");
    ASSERT_EQ(a.count(4), 1u);
    EXPECT_EQ(a[3]["result"]["lastRewarded"], "closed") << a[3].dump();
    EXPECT_EQ(a[3]["result"]["rewards"], 0);
}
