#include "engine/net/WebRequest.h"
#include "engine/core/MainThread.h"
#include "engine/net/FileUrl.h"
#include "engine/net/HttpTransport.h"
#include "engine/texture/ImageCodec.h"
#include "support/ClosedPort.h"
#include "support/MainThreadPump.h"
#include "support/TempFolder.h"

#include <condition_variable>
#include <filesystem>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

using namespace Engine;
using namespace std::chrono_literals;

namespace {

std::vector<uint8_t> SmallPng() {
    // 4 by 4 pixels of four bytes each, all 200. Two calls have to encode to the same bytes,
    // because a test compares a received body with a second call's result.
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
                                         // 32 chunks at 5 ms each stretch the body over at least
                                         // 160 ms, which gives the pumping test time to see
                                         // progress between 0 and 1.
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
            // Starts with a JPEG signature and arrives with status 200, so the failure comes only
            // when the picture is decoded.
            res.set_content("\xFF\xD8\xFF\xE0 not really a picture", "image/jpeg");
        });
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            // Announces 1000 bytes but sends three, so the client keeps waiting for the rest.
            res.set_content_provider(1000, "text/plain",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset == 0) {
                                             sink.write("abc", 3);
                                             return true;
                                         }
                                         std::unique_lock lock(mutex_);
                                         // The predicate is checked before sleeping, so a handler
                                         // that gets here after the release goes straight on.
                                         // Returning false then ends the transfer.
                                         release_.wait(lock, [this] { return released_; });
                                         return false;
                                     });
        });
        // Hostile answers: a length of 1.5 GB announced, and a body without a length that never ends.
        server_.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(size_t(1536) << 20, "application/octet-stream",
                                     [](size_t, size_t, httplib::DataSink& sink) { return Flood(sink); });
        });
        server_.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [](size_t, httplib::DataSink& sink) { return Flood(sink); });
        });
        server_.set_keep_alive_max_count(1); // no idle connections to wait for at stop
        // Binds here and not in the thread, so port_ is set before Url() can be called.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Returns only once the server is listening, so the first request of a test finds it ready
        // and stop() in the destructor has a running loop to end.
        while (!server_.is_running())
            std::this_thread::sleep_for(1ms);
    }
    // The stalled handlers are released first: the listening thread waits for its handlers on the
    // way out, so join() would hang on one still asleep.
    ~LoopbackServer() {
        {
            // Setting the flag under the lock keeps a handler from missing the notification
            // between its check and its sleep.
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

    // A multiple of the chunk size, 262144 bytes in 32 full chunks.
    static constexpr size_t kBigSize = 32 * 8192;

private:
    static bool Flood(httplib::DataSink& sink) {
        static const std::string chunk(65536, 'x');
        // Sends 64 KiB at a time from one shared string, with no pause, so a limit is reached
        // quickly.
        return sink.write(chunk.data(), chunk.size()); // false once the client has gone
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable release_;
    bool released_ = false;
};

class WebRequestTest : public ::testing::Test {
protected:
    // Completions are queued for the marked thread, which here is the one that pumps.
    void SetUp() override { MainThread::MarkMain(); }
    void TearDown() override {
        // Nothing may still be running once a test is over.
        EXPECT_TRUE(TestSupport::PumpUntil([] { return Net::ActiveTransfers() == 0; }, 5s));
        // Runs what the last transfers left in the queue, so that no callback carries over into
        // the next test.
        MainThread::Drain();
    }
    // Pumps while it waits; a plain sleep would never let a completion run on this thread.
    static bool Wait(const WebRequestPtr& r, std::chrono::milliseconds limit = 10s) {
        return TestSupport::PumpUntil([&] { return r->isDone(); }, limit);
    }
    LoopbackServer server;
};

} // namespace

TEST_F(WebRequestTest, SuccessReportsGrowingProgressBytesAndCode) {
    auto request = WebRequest::Get(server.Url("/big"));
    request->SendWebRequest();
    // Nothing has been pumped since the send, so the request still has to be open here.
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->result(), WebRequestResult::InProgress);
    bool sawPartial = false;
    float last = 0;
    bool monotonic = true;
    ASSERT_TRUE(TestSupport::PumpUntil([&] {
        // Sampled on each round of the pump. The round that sees the request done also records its
        // last progress, so the final value is part of the check that it never falls.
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
    // Supplies an address on which nothing listens; it stays in scope until the loop is over.
    TestSupport::ClosedPort closed;
    struct Case {
        std::string url;
        WebRequestResult result;
        std::string error;
        long code;
    };
    // One failure per stage: the server answers 404, the connection is refused, the name does not
    // resolve (".invalid" is reserved and never does), and the body arrives but is not a picture.
    // A code of 0 means that no answer came, while the last case keeps its 200.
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
    // In seconds; the wait below allows five, so a request that ignored it would fail the test
    // instead of hanging it.
    timed->timeout = 1;
    timed->SendWebRequest();
    ASSERT_TRUE(Wait(timed, 5s));
    EXPECT_EQ(timed->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(timed->error(), "Request timeout");

    auto aborted = WebRequest::Get(server.Url("/stall"));
    int completions = 0;
    aborted->SendWebRequest([&](WebRequest&) { ++completions; });
    // Waits for the three bytes the server sends, so the abort meets a transfer in the middle of
    // its body and not one that has yet to connect.
    ASSERT_TRUE(TestSupport::PumpUntil([&] { return aborted->downloadedBytes() == 3; }));
    aborted->Abort();
    // Checked without pumping in between: Abort itself sets the final state.
    EXPECT_TRUE(aborted->isDone());
    EXPECT_EQ(aborted->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(aborted->error(), "Request aborted");
    EXPECT_TRUE(TestSupport::PumpUntil([] { return Net::ActiveTransfers() == 0; }, 5s));
    MainThread::Drain();
    // The abort and the end of the transfer behind it both lead to completion. Only after the
    // transfer has stopped and the queue is drained is it certain that no second call is still on
    // its way.
    EXPECT_EQ(completions, 1);
}

TEST_F(WebRequestTest, TextureHandlerDecodesOffMainThreadReadableOrNot) {
    // A texture that is not readable gives up pixel access, but it must still decode and report
    // its size.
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
    // The space in the name has to be encoded for the address and decoded again for the read.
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
    // A missing file counts as a failed connection and not as a 404, since no server gave an
    // answer.
    EXPECT_EQ(missing->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(missing->error(), "Cannot connect to destination host");
}

// Bodies past the request's limit stop the transfer as a failure, whether the length was
// announced or not; the default limit holds too.
TEST_F(WebRequestTest, HostileAnswersStopAtTheBodyLimit) {
    // The "/big" case is one byte short of the body, 262143 against 262144, and pairs with the
    // request after the loop that allows exactly the full size.
    const struct {
        const char* path;
        uint64_t limit;
    } cases[] = {
        {"/huge", 1 << 20},
        {"/endless", 1 << 20},
        {"/endless", WebRequest::DefaultMaxBodyBytes},
        {"/big", LoopbackServer::kBigSize - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.limit));
        auto request = WebRequest::Get(server.Url(c.path));
        request->maxBodyBytes = c.limit;
        request->SendWebRequest();
        // Longer than the default wait, as the case with the default limit has to receive far more
        // than the others before it stops.
        ASSERT_TRUE(Wait(request, 20s));
        EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
        EXPECT_EQ(request->error(), "Maximum download size exceeded");
        // What was kept never exceeds the limit, even though the server writes in larger pieces.
        EXPECT_LE(request->data().size(), c.limit);
    }
    auto exact = WebRequest::Get(server.Url("/big"));
    exact->maxBodyBytes = LoopbackServer::kBigSize;
    exact->SendWebRequest();
    ASSERT_TRUE(Wait(exact));
    EXPECT_EQ(exact->result(), WebRequestResult::Success) << "a body of exactly the limit is fine";
}

// file:// addresses read regular files below the folder they name, and nothing else.
TEST_F(WebRequestTest, FileAddressesCannotEscapeOrHang) {
    TestSupport::TempFolder folder;
    TestSupport::TempFolder::Write(folder.File("content/pic.jpg"), "x");
    TestSupport::TempFolder::Write(folder.File("secret.txt"), "secret");
    TestSupport::TempFolder::Write(folder.File("big.bin"), std::string(2048, 'b'));
    // Opening a pipe that has no writer normally blocks, so a reader that did not check the file
    // type would sit here until the wait runs out.
    ASSERT_EQ(::mkfifo(folder.File("pipe").c_str(), 0600), 0);
    const std::string base = PathToFileUrl(folder.File("content")) + "/";
    const struct {
        std::string url;
        const char* error;
    } cases[] = {
        {base + "../secret.txt", "Malformed URL"},
        {base + "%2E%2E/secret.txt", "Malformed URL"},
        {base + "..%2Fsecret.txt", "Malformed URL"},
        {base + "pic.jpg%00_960.jpg", "Malformed URL"}, // a NUL would cut off the suffix
        {"file://other-host/etc/passwd", "Malformed URL"},
        {"file://relative/pic.jpg", "Malformed URL"},
        {"file:///dev/zero", "Cannot connect to destination host"}, // not a regular file
        {PathToFileUrl(folder.File("pipe")), "Cannot connect to destination host"},
        {PathToFileUrl(folder.File("content")), "Cannot connect to destination host"},
        {PathToFileUrl(folder.File("big.bin")), "Maximum download size exceeded"},
    };
    for (const auto& c : cases) {
        auto request = WebRequest::Get(c.url);
        // Half the size of big.bin, which therefore runs into the limit, while the other cases
        // fail before size matters.
        request->maxBodyBytes = 1024;
        request->SendWebRequest();
        ASSERT_TRUE(Wait(request, 5s)) << c.url;
        EXPECT_EQ(request->result(), WebRequestResult::ConnectionError) << c.url;
        EXPECT_EQ(request->error(), c.error) << c.url;
        EXPECT_TRUE(request->data().empty()) << c.url;
    }
    // The same base with a plain name succeeds, so the refusals above come from the paths and not
    // from the base address.
    auto inside = WebRequest::Get(base + "pic.jpg");
    inside->SendWebRequest();
    ASSERT_TRUE(Wait(inside));
    EXPECT_EQ(inside->text(), "x");
}

TEST(FileUrl, PathsRoundTripThroughPercentEncoding) {
    EXPECT_TRUE(IsFileUrl("FILE:///a"));
    EXPECT_FALSE(IsFileUrl("http://a/b"));
    // The percent sign is encoded as well, to %25; left as it is, it could be taken for the start
    // of an escape when the address is read back.
    EXPECT_EQ(PathToFileUrl("/tmp/a b%.jpg"), "file:///tmp/a%20b%25.jpg");
    EXPECT_EQ(FileUrlToPath("file:///tmp/a%20b%25.jpg"), "/tmp/a b%.jpg");
    EXPECT_EQ(FileUrlToPath("file://localhost/tmp/x"), "/tmp/x");
    // An escape cut off after one digit is kept as written.
    EXPECT_EQ(FileUrlToPath("file:///tmp/bad%2"), "/tmp/bad%2");
    EXPECT_EQ(FileUrlToPath("file:///tmp/a..b/..c"), "/tmp/a..b/..c") << "only whole segments count";
    // A relative path becomes the absolute, canonical address of the same file.
    const auto cwd = std::filesystem::current_path();
    EXPECT_EQ(PathToFileUrl("pic.jpg"), PathToFileUrl((cwd / "pic.jpg").string()));
    // The "." and "a/.." parts are resolved before the address is built, so the result has no
    // parent segment for the reader to refuse.
    EXPECT_EQ(FileUrlToPath(PathToFileUrl("./a/../pic.jpg")), (cwd / "pic.jpg").string());
}

TEST(HttpStatusLine, UsesStandardPhrasesAndFallsBackToTheSentOne) {
    EXPECT_EQ(HttpStatusLine(403), "HTTP/1.1 403 Forbidden");
    EXPECT_EQ(HttpStatusLine(504), "HTTP/1.1 504 Gateway Timeout");
    // 403 and 504 above get their phrase from the code alone; here the phrase passed in is the one
    // that appears.
    EXPECT_EQ(HttpStatusLine(418, "I'm a teapot"), "HTTP/1.1 418 I'm a teapot");
}
