/*
 * Sends real HTTP requests over loopback to the content server and checks what it serves, which
 * faults it plays and what it counts. One server is started for the whole suite and its state is
 * reset before each test, so request counts start fresh while the port stays the same. Each test
 * reaches it through an httplib client, and the counters are read from the server object directly.
 * The fault names are parsed in a separate test that needs no server.
 */
#include "support/LoopbackContent.h"

#include <gtest/gtest.h>
#include <httplib.h>

using QuiltraTools::ContentServer;
using QuiltraTools::Fault;
using TestSupport::TempFolder;

namespace {

class ContentServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        content = new TestSupport::LoopbackContent();
        // Four signature bytes plus 4092 fill bytes make 4096, the full length that the cut-short
        // check compares against.
        content->Write("sort/sort1_480.jpg", "\xFF\xD8\xFF\xE0" + std::string(4092, 'p'));
        // Lies outside the served root, so the request with "..%2F" aims at a file that really
        // exists and its 404 is not just a missing file.
        TempFolder::Write(content->Outside("secret.txt"), "outside");
        ASSERT_TRUE(content->Start());
        server = &content->server();
    }
    static void TearDownTestSuite() { delete content; }
    void SetUp() override { content->Reset(); }
    // Each call makes a new client, which lets every thread have its own. The read timeout of one
    // second bounds the wait on a stalled answer.
    static httplib::Client Client() {
        httplib::Client client("127.0.0.1", server->port());
        client.set_read_timeout(1, 0);
        return client;
    }
    static inline TestSupport::LoopbackContent* content = nullptr;
    // Points into content, which owns the server, so it is not deleted separately.
    static inline ContentServer* server = nullptr;
};

} // namespace

// Two servers on one port would split the connections between them.
TEST_F(ContentServerTest, APortInUseIsRefused) {
    ContentServer second(content->Served(""));
    EXPECT_FALSE(second.Start(server->port()));
    // A refused start leaves the port at 0; the request that follows shows that the first server
    // still answers.
    EXPECT_EQ(second.port(), 0);
    auto res = Client().Get("/quiltracontent/sort/sort1_480.jpg");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

TEST_F(ContentServerTest, ServesTheRootUnderThePrefixAndNothingElse) {
    auto client = Client();
    auto ok = client.Get("/quiltracontent/sort/sort1_480.jpg");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    EXPECT_EQ(ok->body, TempFolder::Read(content->Served("sort/sort1_480.jpg")));
    EXPECT_EQ(ok->get_header_value("Content-Type"), "image/jpeg");
    // A missing file, a path that climbs out of the root through an encoded slash, and a file that
    // exists but is asked for without the prefix.
    for (const char* path :
         {"/quiltracontent/sort/none.jpg", "/quiltracontent/..%2Fsecret.txt", "/sort/sort1_480.jpg"}) {
        auto res = client.Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
    }
    EXPECT_EQ(server->RequestCount("sort/sort1_480.jpg"), 1);
    // Counts are kept by the path below the prefix, and a request that ended in 404 counts too.
    EXPECT_EQ(server->RequestCount("sort/none.jpg"), 1);
    EXPECT_EQ(server->BaseUrl(), "http://127.0.0.1:" + std::to_string(server->port()) + "/quiltracontent/");
}

TEST_F(ContentServerTest, FaultSwitchesAnswerAsConfigured) {
    const std::string path = "sort/sort1_480.jpg";
    auto client = Client();
    struct Case {
        Fault fault;
        int status; // 0: the transfer itself fails
    };
    for (const Case c :
         {Case{Fault::Forbidden, 403}, Case{Fault::GatewayTimeout, 504}, Case{Fault::ServerError, 500},
          Case{Fault::Broken, 200}, Case{Fault::Short, 0}, Case{Fault::Stall, 0}}) {
        server->SetFault(path, c.fault);
        auto res = client.Get("/quiltracontent/" + path);
        if (c.status == 0) {
            // Cut short or stalled: the client gets an error or fewer bytes than announced.
            EXPECT_TRUE(!res || res->body.size() < 4096) << int(c.fault);
            continue;
        }
        ASSERT_TRUE(res) << int(c.fault);
        EXPECT_EQ(res->status, c.status);
        // The answer looks right by its status and its first two bytes, but the body differs from
        // the file, so only looking at the contents can tell.
        if (c.fault == Fault::Broken) {
            EXPECT_EQ(res->body.substr(0, 2), "\xFF\xD8");
            EXPECT_NE(res->body, TempFolder::Read(content->Served("sort/sort1_480.jpg")));
        }
    }
    // One request for each of the six faults, including the two whose transfer failed on the
    // client's side.
    EXPECT_EQ(server->RequestCount(path), 6);
    server->ReleaseStalls();
}

TEST_F(ContentServerTest, CountsTheMostTransfersAtOnce) {
    // Holds each answer back long enough for all six to overlap; without the delay an early one
    // could finish before the last begins and the maximum would stay below 6.
    server->SetDelay(std::chrono::milliseconds(300));
    std::vector<std::thread> threads;
    for (int i = 0; i < 6; ++i)
        threads.emplace_back([] { Client().Get("/quiltracontent/sort/sort1_480.jpg"); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(server->MaxConcurrent(), 6);
    EXPECT_EQ(server->Concurrent(), 0);
    EXPECT_EQ(server->TotalRequests(), 6);
}

TEST(ContentServerFaults, NamesParse) {
    EXPECT_EQ(QuiltraTools::ParseFault("403"), Fault::Forbidden);
    EXPECT_EQ(QuiltraTools::ParseFault("504"), Fault::GatewayTimeout);
    EXPECT_EQ(QuiltraTools::ParseFault("stall"), Fault::Stall);
    EXPECT_EQ(QuiltraTools::ParseFault("short"), Fault::Short);
    EXPECT_EQ(QuiltraTools::ParseFault("broken"), Fault::Broken);
    EXPECT_EQ(QuiltraTools::ParseFault("teapot"), std::nullopt);
}
