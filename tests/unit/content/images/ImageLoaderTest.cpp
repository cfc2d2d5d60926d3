/*
 * Runs the picture loader against a real HTTP server on the loopback address, with generated
 * pictures and faults set for single paths. A test queues requests, lets frames pass until the
 * callbacks have run, and then compares three views: what the listener got, what the server
 * counted and what lies in the cache folder. The server is shared by the suite, while the loader
 * and the crash reporter are renewed for each test. Loader work advances with the frames, so a
 * test that waits without running them would make no progress.
 */
#include "content/images/ImageLoader.h"
#include "ContentServer.h"
#include "common/thirdparty/CrashReporting.h"
#include "common/thirdparty/ThirdPartyFlags.h"
#include "content/UrlGenerator.h"
#include "content/images/DeviceRegion.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/files/Files.h"
#include "engine/net/HttpTransport.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/texture/ImageCodec.h"
#include "support/ClosedPort.h"
#include "support/EngineFixture.h"
#include "support/LoopbackContent.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <thread>

using namespace Kestrim::Pazzim::Core::Managers;
using QuiltraTools::ContentServer;
using QuiltraTools::Fault;
using TestSupport::TempFolder;
using namespace std::chrono_literals;

namespace {

// Picture multiplies the number by 20 to get a byte, so 12 pictures reach 240 and still have
// distinct blues; from 13 on the value would wrap.
constexpr int kPictures = 12;

// The path is relative to the server's base address and also serves as the key for faults and
// request counts. Its last part without the extension, such as "sort1_480", is the cache name.
std::string PicturePath(int n) {
    return "sort/sort" + std::to_string(n) + "_480.jpg";
}

// The pixels depend only on n, so a test can encode the picture again and compare it byte for byte
// with a cached file. Red and green reach at most 252 and 235, within a byte.
std::vector<uint8_t> Picture(int n) {
    std::vector<uint8_t> px;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            px.insert(px.end(), {uint8_t(x * 4), uint8_t(y * 5), uint8_t(n * 20)});
    return Engine::ImageCodec::EncodeJpeg(64, 48, Engine::TextureFormat::RGB24, px);
}

// Records what reaches crash reporting.
class RecordingReporter : public Tamrook::ThirdParty::ICrashReporter {
public:
    void LogException(const std::string& text) override { reports.push_back(text); }
    std::vector<std::string> reports;
};

// What a listener received. The defaults tell "not called" apart from a failure: ms stays -1 until
// the callback runs, while a timed-out request reports 0 and no texture.
struct Result {
    bool called = false;
    Engine::TexturePtr texture;
    bool cached = false;
    int ms = -1;
};

class ImageLoaderTest : public EngineTest {
protected:
    // All pictures are written before the server starts, and the server pointer is borrowed from
    // content, so it is valid only until the suite is torn down.
    static void SetUpTestSuite() {
        content = new TestSupport::LoopbackContent();
        for (int n = 1; n <= kPictures; ++n) {
            const auto jpg = Picture(n);
            content->Write(PicturePath(n), std::string(jpg.begin(), jpg.end()));
        }
        ASSERT_TRUE(content->Start());
        server = &content->server();
    }
    static void TearDownTestSuite() { delete content; }

    void SetUp() override {
        EngineTest::SetUp();
        Engine::Debug::SetQuiet(true);
        // The server outlives each test, yet the tests count requests from zero and set their own
        // faults, so its state is reset first.
        content->Reset();
        reporter = std::make_shared<RecordingReporter>();
        Tamrook::ThirdParty::CrashReporting::SetReporter(reporter);
        // Most tests expect failures to reach the reporter, which happens only while this flag is
        // set. It is global, so TearDown clears it again.
        Tamrook::ThirdParty::ThirdPartyFlags::CLOUD_INITIALIZED = true;
        Engine::Device::Profile().internetReachability =
            Engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        // The loader comes last, so that it starts with the reporter, the flag and the
        // reachability already in place.
        loader = NewLoader();
    }
    // The order matters. Requests are cancelled first, then stalled answers are released so that
    // their transfers can end, and pending cache writes are awaited while frames can still run.
    // The second wait keeps a late transfer from reaching into the next test.
    void TearDown() override {
        loader->CancelAllRequests(); // the listeners point into the finished test
        server->ReleaseStalls();
        EXPECT_TRUE(RunUntil([this] { return loader->PendingCacheWrites() == 0; }, 5s));
        EngineTest::TearDown(); // destroys the loader, which cancels what still runs
        EXPECT_TRUE(RunUntil([] { return Engine::Net::ActiveTransfers() == 0; }, 5s));
        Tamrook::ThirdParty::ThirdPartyFlags::CLOUD_INITIALIZED = false;
        Tamrook::ThirdParty::CrashReporting::SetReporter(nullptr);
        Engine::Debug::SetQuiet(false);
    }

    // The component belongs to its game object, so the returned pointer dangles once that object
    // is destroyed. A test that simulates a restart therefore replaces the loader field at once.
    static ImageLoader* NewLoader() {
        return Engine::GameObject::Create("ImageLoader")->AddComponent<ImageLoader>();
    }
    static std::string Url(int n) { return server->BaseUrl() + PicturePath(n); }

    // Runs frames (with a little real time for the network) until the condition holds.
    static bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        // The limit is real time, independent of the engine's frame time, which a test may speed
        // up. The condition is tested before the first frame, so one that already holds costs no
        // frame, and a timeout is returned for the caller to assert.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frames(1);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // A callback may run before its picture is on disk. Tests that look at the cache wait for this
    // as well as for the callback.
    bool Settled() { return !loader->HasActiveRequests() && loader->PendingCacheWrites() == 0; }

    // The result is captured by reference and must outlive the request or its cancelling. A
    // timeout of 0 leaves the loader's default, and the returned handle is what RemoveCallback
    // takes.
    ImageLoadingCallbackPtr Load(const std::string& url, Result& result, bool highPriority = false,
                                 int timeout = 0, bool nonReadable = true) {
        return loader->LoadImageAsync(
            url, nonReadable, nullptr,
            [&result](Engine::TexturePtr t, bool cached, int ms) {
                result = {true, std::move(t), cached, ms};
            },
            highPriority, timeout);
    }

    static inline TestSupport::LoopbackContent* content = nullptr;
    static inline ContentServer* server = nullptr;
    TempFolder data{true};
    std::shared_ptr<RecordingReporter> reporter;
    ImageLoader* loader = nullptr;
};

} // namespace

TEST_F(ImageLoaderTest, ListenersOfOneAddressShareOneTransferAndOneTexture) {
    Result a, b, c;
    std::vector<float> progress;
    loader->LoadImageAsync(
        Url(1), false, [&](float p) { progress.push_back(p); },
        [&](Engine::TexturePtr t, bool cached, int ms) {
            a = {true, t, cached, ms};
        });
    Load(Url(1), b, false, 0, false);
    Load(Url(1), c, false, 0, false);
    // No frame has run yet, so the three calls were joined at the time of queueing and not later
    // by the cache.
    EXPECT_EQ(loader->QueuedRequests(), 1);
    ASSERT_TRUE(RunUntil([&] { return a.called && b.called && c.called && Settled(); }));
    EXPECT_EQ(server->RequestCount(PicturePath(1)), 1);
    ASSERT_TRUE(a.texture);
    // These compare pointers: the listeners hold the same texture object, not equal copies.
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_EQ(a.texture, c.texture);
    EXPECT_FALSE(a.cached);
    EXPECT_GE(a.ms, 0);
    EXPECT_EQ(a.texture->width(), 64);
    EXPECT_EQ(a.texture->name, "sort1_480");
    // A readable request gets the copy without mipmaps, made non-readable.
    EXPECT_EQ(a.texture->mipmapCount(), 1);
    EXPECT_FALSE(a.texture->isReadable());
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0.0f);
    // The file went to the disk cache as received.
    EXPECT_TRUE(loader->IsLoaded(Url(1)));
    const auto onDisk = Engine::Files::ReadAllBytes(ImageLoader::CacheDirectory + "sort1_480");
    ASSERT_TRUE(onDisk);
    // Comparing with the encoded bytes shows that the file was stored without being decoded and
    // encoded again.
    EXPECT_EQ(*onDisk, Picture(1));
}

TEST_F(ImageLoaderTest, AtMostFourDownloadsReachTheServerAtOnce) {
    // Without the delay a download could finish before the next one starts, and the limit would
    // never be reached.
    server->SetDelay(150ms);
    std::vector<Result> results(10);
    for (int n = 1; n <= 10; ++n)
        Load(Url(n), results[n - 1]);
    int mostActive = 0;
    // The condition is evaluated once per frame, which makes it a place to sample the loader's own
    // count as well.
    ASSERT_TRUE(RunUntil([&] {
        mostActive = std::max(mostActive, loader->ActiveDownloads());
        return Settled();
    }));
    // Testing for exactly 4 checks both sides: the limit is never passed, and the free slots are
    // really used.
    EXPECT_EQ(server->MaxConcurrent(), 4);
    EXPECT_EQ(mostActive, 4);
    EXPECT_EQ(server->TotalRequests(), 10);
    for (const auto& r : results)
        EXPECT_TRUE(r.texture);
}

TEST_F(ImageLoaderTest, HighPriorityWaitsForAFreeSlotThenGoesFirst) {
    std::vector<Result> results(6);
    // The first four pictures take all the slots and hold them, so the fifth and sixth have to
    // wait.
    for (int n = 1; n <= 4; ++n)
        server->SetFault(PicturePath(n), Fault::Stall);
    Load(Url(1), results[0], false, 1); // fails after one second without progress
    for (int n = 2; n <= 5; ++n)
        Load(Url(n), results[n - 1]);
    // This frame starts the four downloads. The urgent request is added only afterwards, so it can
    // overtake waiting requests but not running ones.
    Frames(1);
    Load(Url(6), results[5], true);
    Frames(1);
    const std::string before = loader->GetDebugStackInfo();
    EXPECT_NE(before.find("sort6_480 : waiting \n"), std::string::npos) << before;
    EXPECT_NE(before.find("sort5_480 : waiting \n"), std::string::npos) << before;
    EXPECT_LT(before.find("sort6_480"), before.find("sort5_480")) << before; // at the front
    // The frame that fails the first download gives its slot to the high-priority request.
    ASSERT_TRUE(RunUntil([&] { return results[0].called; }));
    EXPECT_FALSE(results[0].texture);
    const std::string after = loader->GetDebugStackInfo();
    EXPECT_NE(after.find("sort6_480 : dwnld "), std::string::npos) << after;
    EXPECT_NE(after.find("sort5_480 : waiting \n"), std::string::npos) << after;
    // Pictures 2 to 4 still stall, so the sixth can only have used the slot that the first one
    // gave up.
    ASSERT_TRUE(RunUntil([&] { return results[5].called; }));
    EXPECT_TRUE(results[5].texture);
}

TEST_F(ImageLoaderTest, RequestWithoutListenersIsDroppedWhenReached) {
    Result dropped, kept;
    auto listener = Load(Url(2), dropped);
    Load(Url(3), kept);
    // The listener leaves before any frame has run, so the request is still waiting and nothing
    // has been sent for it.
    loader->RemoveCallback(listener);
    ASSERT_TRUE(RunUntil([&] { return kept.called && Settled(); }));
    EXPECT_FALSE(dropped.called);
    EXPECT_EQ(server->RequestCount(PicturePath(2)), 0);
    EXPECT_EQ(server->RequestCount(PicturePath(3)), 1);
    EXPECT_FALSE(loader->IsLoaded(Url(2)));
}

TEST_F(ImageLoaderTest, StallFailsAsRequestTimeoutWithTheFullMessage) {
    server->SetFault(PicturePath(4), Fault::Stall);
    Engine::Time::SetFixedStep(5.0f); // the default of 300 seconds passes in about 60 frames
    Result r;
    Load(Url(4), r);
    // Joining the running download with a time-out changes the queued request's time-out.
    Frames(1);
    Result joined;
    // This joins the transfer that is already running. The debug text then shows 400 for the
    // shared entry.
    Load(Url(4), joined, false, 400);
    EXPECT_NE(loader->GetDebugStackInfo().find("sort4_480 : dwnld 400 : prog "), std::string::npos)
        << loader->GetDebugStackInfo();
    ASSERT_TRUE(RunUntil([&] { return r.called; }, 20s));
    EXPECT_TRUE(joined.called);
    EXPECT_FALSE(r.texture);
    EXPECT_FALSE(r.cached);
    EXPECT_EQ(r.ms, 0);
    // Two listeners were waiting, but the failure is reported once per transfer.
    ASSERT_EQ(reporter->reports.size(), 1u);
    const std::string& report = reporter->reports[0];
    const std::string expected =
        "ThrowImageLoadingTimeoutException: " + Url(4) +
        " - Request timeout - { stack waiting:0; stack loading:1; screen:ON_START; region:";
    // Only the part up to the region is compared, because the region depends on the machine's
    // locale; the closing brace is checked separately.
    EXPECT_EQ(report.substr(0, expected.size()), expected) << report;
    EXPECT_EQ(report.substr(report.size() - 2), " }");
    EXPECT_FALSE(loader->HasActiveRequests());
}

TEST_F(ImageLoaderTest, TransferFailuresAreClassifiedAndNotCached) {
    // Nothing listens on this port, so connecting to it is refused, which is a different failure
    // from an error sent by the server.
    TestSupport::ClosedPort closed;
    server->SetFault(PicturePath(5), Fault::Forbidden);
    server->SetFault(PicturePath(6), Fault::GatewayTimeout);
    server->SetFault(PicturePath(7), Fault::Broken);
    server->SetFault(PicturePath(8), Fault::Short);
    // Each address is paired with the operation name its report must begin with. The last one uses
    // the reserved .invalid domain, which never resolves, so the case does not depend on the
    // network.
    const std::pair<std::string, std::string> cases[] = {
        {Url(5), "ThrowImageLoading403Exception"},
        {Url(6), "ThrowImageLoading504Exception"},
        {Url(7), "ThrowImageLoadingOtherException"},
        {Url(8), "ThrowImageLoadingReceiveDataException"},
        {closed.Url("/quiltracontent/sort/sort1_480.jpg"), "ThrowImageLoadingConnectDestHostException"},
        {"http://quiltra-test.invalid/quiltracontent/sort/sort9_480.jpg",
         "ThrowImageLoadingResolveDestHostException"},
    };
    for (const auto& [url, operation] : cases) {
        // Clearing the reports lets each case demand exactly one, and keeps an earlier case from
        // satisfying a later one.
        reporter->reports.clear();
        Result r;
        Load(url, r);
        ASSERT_TRUE(RunUntil([&] { return r.called && Settled(); })) << url;
        EXPECT_FALSE(r.texture) << url;
        ASSERT_EQ(reporter->reports.size(), 1u) << url;
        EXPECT_EQ(reporter->reports[0].rfind(operation + ": " + url + " - ", 0), 0u) << reporter->reports[0];
        // The index and the disk are checked separately, since an error page stored as a picture
        // would be served again on the next request.
        EXPECT_FALSE(loader->IsLoaded(url)) << url;
        EXPECT_FALSE(Engine::Files::Exists(loader->GetImagePath(url))) << url;
    }
}

TEST_F(ImageLoaderTest, NoCrashReportUntilTheServiceIsStarted) {
    Tamrook::ThirdParty::ThirdPartyFlags::CLOUD_INITIALIZED = false;
    int errors = 0;
    // The listener holds a reference to the local counter, so it is removed by its token before
    // the test ends.
    const int token = Engine::Debug::AddListener([&](Engine::LogLevel level, const std::string& text) {
        if (level == Engine::LogLevel::Error && text.find("HTTP/1.1 403 Forbidden") != std::string::npos)
            ++errors;
    });
    server->SetFault(PicturePath(5), Fault::Forbidden);
    Result r;
    Load(Url(5), r);
    ASSERT_TRUE(RunUntil([&] { return r.called; }));
    Engine::Debug::RemoveListener(token);
    EXPECT_TRUE(reporter->reports.empty());
    EXPECT_EQ(errors, 1); // still in the error log
}

TEST_F(ImageLoaderTest, NoReachabilityAnswersAtOnceWithoutNetworkOrReport) {
    Engine::Device::Profile().internetReachability = Engine::NetworkReachability::NotReachable;
    Result r;
    Load(Url(1), r);
    // One frame is enough because no transfer is begun; the answer comes from the reachability
    // check.
    Frames(1);
    EXPECT_TRUE(r.called);
    EXPECT_FALSE(r.texture);
    EXPECT_EQ(server->TotalRequests(), 0);
    EXPECT_TRUE(reporter->reports.empty());
    EXPECT_FALSE(loader->HasActiveRequests());
}

// A catalog path that would leave the content folder has no address: its listeners are answered
// at once with no picture, and nothing is fetched.
TEST_F(ImageLoaderTest, APictureWithoutAnAddressIsAnsweredAtOnce) {
    Kestrim::Pazzim::Support::UrlGenerator::SetBaseUrl(server->BaseUrl());
    const std::string url = Kestrim::Pazzim::Support::UrlGenerator::GetImageUrl("sort/../../secret", true);
    // The base address is global and is emptied before the first ASSERT, so a failure there cannot
    // leave it set for other tests.
    Kestrim::Pazzim::Support::UrlGenerator::SetBaseUrl("");
    ASSERT_EQ(url, "");
    Result r;
    Load(url, r);
    Frames(1);
    EXPECT_TRUE(r.called);
    EXPECT_FALSE(r.texture);
    EXPECT_EQ(server->TotalRequests(), 0);
    EXPECT_EQ(reporter->reports.size(), 1u) << "reported once, where the address was refused";
    EXPECT_FALSE(loader->HasActiveRequests());
}

TEST_F(ImageLoaderTest, CachedPicturesSkipTheNetworkAndSurviveARestart) {
    Result first;
    Load(Url(2), first);
    // Waiting for Settled as well makes sure the file is written before the second request and the
    // restart depend on it.
    ASSERT_TRUE(RunUntil([&] { return first.called && Settled(); }));
    ASSERT_TRUE(loader->IsLoaded(Url(2)));

    Result second;
    Load(Url(2), second);
    ASSERT_TRUE(RunUntil([&] { return second.called; }));
    EXPECT_TRUE(second.cached);
    ASSERT_TRUE(second.texture);
    EXPECT_EQ(second.texture->name, "sort2_480");
    // The count is still 1 from the first load, so the second one sent nothing.
    EXPECT_EQ(server->RequestCount(PicturePath(2)), 1);

    // A new loader finds the file on disk.
    Engine::Object::DestroyImmediate(loader->gameObject());
    // The old loader had to be destroyed first, because a second loader beside a living one
    // removes itself.
    loader = NewLoader();
    EXPECT_TRUE(loader->IsLoaded(Url(2)));
    Result third;
    Load(Url(2), third);
    ASSERT_TRUE(RunUntil([&] { return third.called; }));
    EXPECT_TRUE(third.cached);
    EXPECT_EQ(server->RequestCount(PicturePath(2)), 1);
}

TEST_F(ImageLoaderTest, CachedPicturesJumpAheadOfDownloads) {
    Result warm;
    Load(Url(3), warm);
    ASSERT_TRUE(RunUntil([&] { return warm.called && Settled(); }));
    // These stalls fill all four slots, so a picture that needed one could not be delivered.
    for (int n = 4; n <= 7; ++n)
        server->SetFault(PicturePath(n), Fault::Stall);
    std::vector<Result> stalled(4);
    for (int n = 4; n <= 7; ++n)
        Load(Url(n), stalled[n - 4]);
    Frames(2); // four downloads run and stall
    Result cached;
    Load(Url(3), cached); // queued last, served from disk while the four still run
    ASSERT_TRUE(RunUntil([&] { return cached.called; }));
    EXPECT_TRUE(cached.cached);
    // The four downloads are still running, so the cached picture was delivered without taking a
    // slot from them.
    EXPECT_EQ(loader->ActiveDownloads(), 4);
    loader->CancelAllRequests();
    // No frame lies between the cancelling and these checks, so the counts must drop at once.
    EXPECT_EQ(loader->ActiveDownloads(), 0);
    EXPECT_FALSE(loader->HasActiveRequests());
}

TEST_F(ImageLoaderTest, UnusableCacheFileIsDeletedAndDownloadedAgain) {
    // The file is planted behind the running loader's back; the restart below makes a loader find
    // it.
    TempFolder::Write(ImageLoader::CacheDirectory + "sort3_480", "not a picture");
    Engine::Object::DestroyImmediate(loader->gameObject());
    loader = NewLoader();
    // The loader knows the file by its name alone here. That it is not a picture shows only when
    // it is decoded during the request.
    ASSERT_TRUE(loader->IsLoaded(Url(3)));
    Result r;
    Load(Url(3), r);
    ASSERT_TRUE(RunUntil([&] { return r.called && Settled(); }));
    ASSERT_TRUE(r.texture);
    // The picture came from the network in the end, so the listener is not told that it was
    // cached.
    EXPECT_FALSE(r.cached);
    EXPECT_EQ(server->RequestCount(PicturePath(3)), 1);
    EXPECT_EQ(*Engine::Files::ReadAllBytes(ImageLoader::CacheDirectory + "sort3_480"), Picture(3));
    ASSERT_EQ(reporter->reports.size(), 1u) << "reported, as the second service runs";
    EXPECT_NE(reporter->reports[0].find("sort3_480"), std::string::npos) << reporter->reports[0];
}

TEST_F(ImageLoaderTest, WritesCutShortByACrashAreRemovedAtStart) {
    // A write goes to a ".tmp" name first and is renamed when complete, so a file still bearing
    // that ending was never finished.
    TempFolder::Write(ImageLoader::CacheDirectory + "sort6_480.tmp", "half a pict");
    TempFolder::Write(ImageLoader::CacheDirectory + "sort7_480", "kept");
    Engine::Object::DestroyImmediate(loader->gameObject());
    loader = NewLoader();
    // The other file is no picture either, yet it stays: the cleanup at start goes by the name and
    // does not look at the content.
    EXPECT_EQ(Engine::Files::ListFiles(ImageLoader::CacheDirectory, true),
              std::vector<std::string>{ImageLoader::CacheDirectory + "sort7_480"});
    EXPECT_TRUE(loader->IsLoaded(Url(7)));
}

TEST_F(ImageLoaderTest, FailedCacheWriteDropsThatEntryAndWritingGoesOn) {
    int writes = 0;
    // Returning true makes the step fail. The && counts only Rename steps, so writes is 0 for the
    // first file, which fails, and 1 for the second, which passes.
    Engine::AtomicFile::SetFailureHook([&](Engine::AtomicFile::Step step) {
        return step == Engine::AtomicFile::Step::Rename && writes++ == 0; // the first write fails
    });
    Result a, b;
    Load(Url(4), a);
    ASSERT_TRUE(RunUntil([&] { return a.called && Settled(); }));
    Load(Url(5), b);
    ASSERT_TRUE(RunUntil([&] { return b.called && Settled(); }));
    // The hook is global and refers to the local counter, so it must be removed before the test
    // returns.
    Engine::AtomicFile::SetFailureHook({});
    EXPECT_FALSE(loader->IsLoaded(Url(4)));
    EXPECT_TRUE(loader->IsLoaded(Url(5)));
    // One rename for each picture: the failed write was not tried again.
    EXPECT_EQ(writes, 2);
}

TEST_F(ImageLoaderTest, ClearAndRemoveLoadedEmptyTheCache) {
    Result a, b;
    Load(Url(1), a);
    Load(Url(2), b);
    ASSERT_TRUE(RunUntil([&] { return a.called && b.called && Settled(); }));
    ASSERT_TRUE(loader->IsLoaded(Url(1)));
    // Removing one picture must delete both its entry and its file, and leave the other picture
    // alone.
    loader->RemoveLoaded(Url(1));
    EXPECT_FALSE(loader->IsLoaded(Url(1)));
    EXPECT_FALSE(Engine::Files::Exists(ImageLoader::CacheDirectory + "sort1_480"));
    EXPECT_TRUE(loader->IsLoaded(Url(2)));
    loader->Clear();
    EXPECT_FALSE(loader->IsLoaded(Url(2)));
    // Clear empties the folder but keeps it, so later writes still have a place to go.
    EXPECT_TRUE(Engine::Files::Exists(ImageLoader::CacheDirectory));
    EXPECT_TRUE(Engine::Files::ListFiles(ImageLoader::CacheDirectory, true).empty());
}

TEST_F(ImageLoaderTest, SecondLoaderRemovesItself) {
    // The reference turns false when its object is destroyed, which a raw pointer could not show.
    Engine::Ref<Engine::GameObject> second(NewLoader()->gameObject());
    // The removal is checked only after a frame, and the first loader must still be the registered
    // instance.
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(ImageLoader::instance(), loader);
}

// The query and the folders are dropped, so addresses that differ only in those share one cache
// file. Picture names therefore have to be unique across folders.
TEST(ImageLoaderNames, CacheFileIsTheLastSegmentWithoutExtension) {
    EXPECT_EQ(ImageLoader::CacheFileName("https://h/quiltracontent/sort/sort12_960.jpg"), "sort12_960");
    EXPECT_EQ(ImageLoader::CacheFileName("https://h/a/cats.jpg?v=2"), "cats");
    EXPECT_EQ(ImageLoader::CacheFileName("file:///x/collections/bonus/bonus3_480.jpg"), "bonus3_480");
    EXPECT_EQ(ImageLoader::CacheFileName("https://h/a/noext"), "noext");
}

// Error reports name the region in English for every territory, from the iso-codes data.
TEST(DeviceRegion, EveryTerritoryHasItsEnglishName) {
    const char* saved = std::getenv("LC_ALL");
    // The text is copied because setenv may invalidate the pointer that getenv returned.
    const std::string previous = saved ? saved : "";
    // The cases cover locales with and without an encoding suffix.
    const std::pair<const char*, const char*> cases[] = {
        {"de_AT.UTF-8", "Austria"}, {"ko_KR.UTF-8", "South Korea"},
        {"zh_TW", "Taiwan"},        {"es_BO.UTF-8", "Bolivia"},
        {"is_IS.UTF-8", "Iceland"}, {"en_QQ.UTF-8", "QQ"}, // unknown: its code
    };
    for (const auto& [locale, name] : cases) {
        ::setenv("LC_ALL", locale, 1);
        EXPECT_EQ(Kestrim::Pazzim::Core::Managers::CurrentRegionEnglishName(), name) << locale;
    }
    // An unset variable and an empty one are different states, so the variable is removed again if
    // it was not set before.
    if (saved)
        ::setenv("LC_ALL", previous.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}
