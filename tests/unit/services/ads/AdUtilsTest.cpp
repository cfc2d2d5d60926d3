/*
 * Tests the two jobs of AdUtils: a queue that carries callbacks from other threads to the main
 * thread, and the reporting of advert revenue to the social SDK. Callbacks wait in the queue until
 * UpdateThreadStack() runs them. Revenue from full-screen adverts is sent as single events and
 * also collected in a buffer, which becomes one purchase at every fifth entry. The buffer is
 * mirrored in the file fb.data, and both it and the queue are static, so the tests work on shared
 * state.
 */
#include "services/ads/AdUtils.h"
#include "services/thirdparty/SocialSdk.h"
#include "support/EngineFixture.h"
#include "support/FakeServices.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using Tamrook::Ads::AdUtils;

namespace {

class AdUtilsTest : public GameTest {
protected:
    // The revenue buffer is written to fb.data in this folder, where the tests can read it or
    // replace it.
    TestSupport::TempFolder folder{true};
    TestSupport::LogCapture log;
    std::shared_ptr<TestSupport::FakeSocial> social = std::make_shared<TestSupport::FakeSocial>();
    void SetUp() override {
        GameTest::SetUp();
        Tamrook::ThirdParty::Social::SetInstance(social);
    }
};

TEST_F(AdUtilsTest, QueueRunsInOrderIncludingCallbacksQueuedWhileItRunsAndSwallowsExceptions) {
    std::vector<std::string> ran;
    AdUtils::CallEventInMainThread([&] { ran.push_back("a"); });
    // Never enters the queue, so the count below is 3 and not 4.
    AdUtils::CallEventInMainThread(nullptr); // ignored
    AdUtils::CallEventInMainThread([&] {
        ran.push_back("b");
        // Queued before the throw, so it must survive the exception. It goes behind "c" and still
        // runs in the same UpdateThreadStack() call.
        AdUtils::CallEventInMainThread([&] { ran.push_back("queued by b"); });
        throw std::runtime_error("b broke");
    });
    AdUtils::CallEventInMainThread([&] { ran.push_back("c"); });
    EXPECT_EQ(AdUtils::MainThreadEventsCount(), 3);
    AdUtils::UpdateThreadStack();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c", "queued by b"}));
    EXPECT_EQ(AdUtils::MainThreadEventsCount(), 0);
    // The exception from "b" is caught and logged once, and "c" runs all the same.
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("b broke"), std::string::npos);
    AdUtils::UpdateThreadStack(); // empty: nothing runs twice
    EXPECT_EQ(ran.size(), 4u);
}

TEST_F(AdUtilsTest, NoCallbackIsLostWhileFourThreadsAppendAndTheMainThreadDrains) {
    constexpr int threads = 4, perThread = 2000;
    std::atomic<int> done{0};
    // Needs no atomic although four threads queue the increments: they run only inside
    // UpdateThreadStack(), on this thread. The callbacks hold a reference to it, so all of them
    // must have run before the test ends.
    int ran = 0; // main thread only
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < perThread; ++i)
                AdUtils::CallEventInMainThread([&ran] { ++ran; });
            ++done;
        });
    // Draining while the workers append is the point of the test. A worker raises `done` after its
    // last append, so the loop can end with callbacks still queued; the drain after the joins
    // picks them up and brings the count to 8000.
    while (done < threads)
        AdUtils::UpdateThreadStack();
    for (auto& w : workers)
        w.join();
    AdUtils::UpdateThreadStack();
    EXPECT_EQ(ran, threads * perThread);
}

TEST_F(AdUtilsTest, EveryFifthFullscreenImpressionIsOnePurchaseAndTheBufferSurvivesARestart) {
    for (double revenue : {0.001, 0.02, 0.03})
        AdUtils::TrackAdRevenueForSocial(revenue, "Rewarded", "FakeNet");
    AdUtils::TrackAdRevenueForSocial(0.5, "banner", "FakeNet"); // not a full-screen kind: ignored
    ASSERT_EQ(social->appEvents.size(), 3u);
    const auto& [name, value, params] = social->appEvents[0];
    EXPECT_EQ(name, "ad_revenue_max");
    EXPECT_DOUBLE_EQ(*value, 0.01) << "small revenues are reported as at least 0.01";
    EXPECT_EQ(params["fb_content_type"], "Rewarded");
    EXPECT_EQ(params["fb_content_id"], "FakeNet");
    EXPECT_EQ(params["fb_num_items"], 1);
    // The file is written with each impression and keeps the raw 0.001, although the event
    // reported 0.01.
    EXPECT_EQ(TestSupport::TempFolder::Read(folder.File("fb.data")),
              R"([{"revenue":0.001},{"revenue":0.02},{"revenue":0.03}])");

    // A restart reads the buffer back; the next two impressions complete it.
    AdUtils::Reset();
    AdUtils::LoadSocialEventsBuffer();
    ASSERT_EQ(AdUtils::SocialPurchaseEvents().size(), 3u);
    AdUtils::TrackAdRevenueForSocial(0.04, "interstitial", "FakeNet");
    // This is the fourth entry, one short of a purchase.
    EXPECT_TRUE(social->purchases.empty());
    AdUtils::TrackAdRevenueForSocial(0.05, "interstitial", "FakeNet");
    ASSERT_EQ(social->purchases.size(), 1u);
    // 0.001 + 0.02 + 0.03 + 0.04 + 0.05 = 0.141. With the first amount raised to 0.01 it would be
    // 0.15, and the ignored banner would add another 0.5.
    EXPECT_NEAR(social->purchases[0].first, 0.141, 1e-12) << "the unrounded revenues are summed";
    EXPECT_EQ(social->purchases[0].second["fb_num_items"], 5);
    EXPECT_EQ(social->purchases[0].second["fb_content_type"], "ad_revenue");
    EXPECT_TRUE(AdUtils::SocialPurchaseEvents().empty());
    // The purchase empties the file as well as the memory, so a restart does not count the same
    // five impressions again.
    EXPECT_EQ(TestSupport::TempFolder::Read(folder.File("fb.data")), "[]");
}

TEST_F(AdUtilsTest, ABrokenOrEmptyBufferFileStartsEmpty) {
    // In turn: an empty file, a JSON null, text that is not JSON, an object in place of the array,
    // and an array whose entries are not objects with a numeric revenue. None of them may throw or
    // leave an entry behind.
    for (const char* text : {"", "null", "{ not json", "{\"revenue\": 1}", "[1, {\"revenue\": \"x\"}]"}) {
        SCOPED_TRACE(text);
        TestSupport::TempFolder::Write(folder.File("fb.data"), text);
        AdUtils::LoadSocialEventsBuffer();
        EXPECT_TRUE(AdUtils::SocialPurchaseEvents().empty());
    }
    // A missing file, as on a first start, is treated like an empty one.
    std::remove(folder.File("fb.data").c_str());
    AdUtils::LoadSocialEventsBuffer();
    EXPECT_TRUE(AdUtils::SocialPurchaseEvents().empty());
}

TEST_F(AdUtilsTest, NothingIsTrackedWhileTheSocialSdkIsNotStarted) {
    social->initialized = false;
    AdUtils::TrackAdRevenueForSocial(0.2, "rewarded", "FakeNet");
    EXPECT_TRUE(social->appEvents.empty());
    // The impression is not kept for later either: it never enters the buffer, and only the logged
    // error remains.
    EXPECT_TRUE(AdUtils::SocialPurchaseEvents().empty());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0], "FB is not initialized!");
}

} // namespace
