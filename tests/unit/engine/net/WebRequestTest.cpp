#include "engine/net/WebRequest.h"
#include "engine/core/MainThread.h"
#include "engine/net/FileUrl.h"
#include "engine/net/HttpTransport.h"
#include "engine/texture/ImageCodec.h"
#include "support/ClosedPort.h"
#include "support/MainThreadPump.h"
#include "support/TempFolder.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <httplib.h>

using namespace Engine;
using namespace std::chrono_literals;

namespace {

std::vector<uint8_t> SmallPng() {
    std::vector<uint8_t> px(4 * 4 * 4, 200);
    return ImageCodec::EncodePng(4, 4, TextureFormat::RGBA32, px);
}

// A loopback server with a slow large body, a picture, a broken picture, a 404 and a stall that
// holds the connection open until the test ends.
class LoopbackServer {
public:
    LoopbackServer() {
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(kBigSize, "application/octet-stream",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         std::this_thread::sleep_for(5ms);
                                         std::string chunk(std::min<size_t>(8192, kBigSize - offset), 'x');
                                         sink.write(chunk.data(), chunk.size());
                                         return true;
                                     });
        });
        server_.Get("/pic.png", [](const httplib::Request&, httplib::Response& res) {
            const auto png = SmallPng();
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        server_.Get("/broken.jpg", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("\xFF\xD8\xFF\xE0 not really a picture", "image/jpeg");
        });
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(1000, "text/plain",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset == 0) {
                                             sink.write("abc", 3);
                                             return true;
                                         }
                                         std::unique_lock lock(mutex_);
                                         release_.wait(lock, [this] { return released_; });
                                         return false;
                                     });
        });
        server_.set_keep_alive_max_count(1); // no idle connections to wait for at stop
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(1ms);
    }
    ~LoopbackServer() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        release_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    static constexpr size_t kBigSize = 32 * 8192;

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable release_;
    bool released_ = false;
};

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override { MainThread::MarkMain(); }
    void TearDown() override {
        // Nothing may still be running once a test is over.
        EXPECT_TRUE(TestSupport::PumpUntil([] { return Net::ActiveTransfers() == 0; }, 5s));
        MainThread::Drain();
    }
    static bool Wait(const WebRequestPtr& r, std::chrono::milliseconds limit = 10s) {
        return TestSupport::PumpUntil([&] { return r->isDone(); }, limit);
    }
    LoopbackServer server;
};

} // namespace

TEST_F(WebRequestTest, SuccessReportsGrowingProgressBytesAndCode) {
    auto request = WebRequest::Get(server.Url("/big"));
    request->SendWebRequest();
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->result(), WebRequestResult::InProgress);
    bool sawPartial = false;
    float last = 0;
    bool monotonic = true;
    ASSERT_TRUE(TestSupport::PumpUntil([&] {
        const float p = request->downloadProgress();
        monotonic = monotonic && p >= last;
        last = p;
        sawPartial = sawPartial || (p > 0 && p < 1);
        return request->isDone();
    }));
    EXPECT_TRUE(sawPartial);
    EXPECT_TRUE(monotonic);
    EXPECT_EQ(request->result(), WebRequestResult::Success);
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->downloadProgress(), 1.0f);
    EXPECT_EQ(request->downloadedBytes(), LoopbackServer::kBigSize);
    EXPECT_EQ(request->data().size(), LoopbackServer::kBigSize);
}

TEST_F(WebRequestTest, FailuresAreClassifiedWithEngineWording) {
    TestSupport::ClosedPort closed;
    struct Case {
        std::string url;
        WebRequestResult result;
        std::string error;
        long code;
    };
    const Case cases[] = {
        {server.Url("/missing.jpg"), WebRequestResult::ProtocolError, "HTTP/1.1 404 Not Found", 404},
        {closed.Url("/x.jpg"), WebRequestResult::ConnectionError, "Cannot connect to destination host", 0},
        {"http://quiltra-test.invalid/x.jpg", WebRequestResult::ConnectionError,
         "Cannot resolve destination host", 0},
        {server.Url("/broken.jpg"), WebRequestResult::DataProcessingError, "Failed to decode texture", 200},
    };
    for (const auto& c : cases) {
        auto request = WebRequest::GetTexture(c.url);
        request->SendWebRequest();
        ASSERT_TRUE(Wait(request)) << c.url;
        EXPECT_EQ(request->result(), c.result) << c.url;
        EXPECT_EQ(request->error(), c.error) << c.url;
        EXPECT_EQ(request->responseCode(), c.code) << c.url;
        EXPECT_FALSE(DownloadHandlerTexture::GetContent(*request)) << c.url;
    }
}

TEST_F(WebRequestTest, StallHitsTimeoutAndAbortEndsAtOnce) {
    auto timed = WebRequest::Get(server.Url("/stall"));
    timed->timeout = 1;
    timed->SendWebRequest();
    ASSERT_TRUE(Wait(timed, 5s));
    EXPECT_EQ(timed->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(timed->error(), "Request timeout");

    auto aborted = WebRequest::Get(server.Url("/stall"));
    int completions = 0;
    aborted->SendWebRequest([&](WebRequest&) { ++completions; });
    ASSERT_TRUE(TestSupport::PumpUntil([&] { return aborted->downloadedBytes() == 3; }));
    aborted->Abort();
    EXPECT_TRUE(aborted->isDone());
    EXPECT_EQ(aborted->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(aborted->error(), "Request aborted");
    EXPECT_TRUE(TestSupport::PumpUntil([] { return Net::ActiveTransfers() == 0; }, 5s));
    MainThread::Drain();
    EXPECT_EQ(completions, 1);
}

TEST_F(WebRequestTest, TextureHandlerDecodesOffMainThreadReadableOrNot) {
    for (bool nonReadable : {false, true}) {
        auto request = WebRequest::GetTexture(server.Url("/pic.png"), nonReadable);
        bool completedOnMain = false;
        request->SendWebRequest([&](WebRequest&) { completedOnMain = MainThread::IsMainThread(); });
        ASSERT_TRUE(Wait(request));
        EXPECT_TRUE(completedOnMain);
        ASSERT_EQ(request->result(), WebRequestResult::Success);
        auto texture = DownloadHandlerTexture::GetContent(*request);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->width(), 4);
        EXPECT_EQ(texture->isReadable(), !nonReadable);
        EXPECT_EQ(request->data(), SmallPng()); // the body as received stays available
    }
}

TEST_F(WebRequestTest, FileAddressesReadAndDecodeWithSameResultKinds) {
    TestSupport::TempFolder folder;
    const auto png = SmallPng();
    TestSupport::TempFolder::Write(folder.File("my pic.png"), std::string(png.begin(), png.end()));

    auto found = WebRequest::GetTexture(PathToFileUrl(folder.File("my pic.png")));
    found->SendWebRequest();
    ASSERT_TRUE(Wait(found));
    EXPECT_EQ(found->result(), WebRequestResult::Success);
    EXPECT_EQ(found->downloadedBytes(), png.size());
    ASSERT_TRUE(DownloadHandlerTexture::GetContent(*found));
    EXPECT_EQ(DownloadHandlerTexture::GetContent(*found)->height(), 4);

    auto missing = WebRequest::Get("file://" + folder.File("nothing.jpg"));
    missing->SendWebRequest();
    ASSERT_TRUE(Wait(missing));
    EXPECT_EQ(missing->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(missing->error(), "Cannot connect to destination host");
}

TEST(FileUrl, PathsRoundTripThroughPercentEncoding) {
    EXPECT_TRUE(IsFileUrl("FILE:///a"));
    EXPECT_FALSE(IsFileUrl("http://a/b"));
    EXPECT_EQ(PathToFileUrl("/tmp/a b%.jpg"), "file:///tmp/a%20b%25.jpg");
    EXPECT_EQ(FileUrlToPath("file:///tmp/a%20b%25.jpg"), "/tmp/a b%.jpg");
    EXPECT_EQ(FileUrlToPath("file://localhost/tmp/x"), "/tmp/x");
    EXPECT_EQ(FileUrlToPath("file:///tmp/bad%2"), "/tmp/bad%2");
}

TEST(HttpStatusLine, UsesStandardPhrasesAndFallsBackToTheSentOne) {
    EXPECT_EQ(HttpStatusLine(403), "HTTP/1.1 403 Forbidden");
    EXPECT_EQ(HttpStatusLine(504), "HTTP/1.1 504 Gateway Timeout");
    EXPECT_EQ(HttpStatusLine(418, "I'm a teapot"), "HTTP/1.1 418 I'm a teapot");
}
