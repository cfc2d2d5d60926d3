/*
 * Fetches configuration documents from a web server on the same machine and checks what
 * HttpRemoteConfig makes of them. Each fetch runs in the background and reports through a
 * callback, so the tests pump the main thread until it has come and then activate the result. The
 * server is shared by the whole suite and reset before each test, and it can be told to fail or
 * stall for single files. Keys and values are read after activation; status, reason and error text
 * tell how the last fetch went.
 */
#include "common/remoteconfig/HttpRemoteConfig.h"
#include "support/ClosedPort.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/LoopbackContent.h"
#include "support/MainThreadPump.h"

#include <gtest/gtest.h>

using QuiltraTools::Fault;
using Tamrook::ThirdParty::FetchFailureReason;
using Tamrook::ThirdParty::HttpRemoteConfig;
using Tamrook::ThirdParty::LastFetchStatus;

namespace {

class HttpRemoteConfigTest : public GameTest {
protected:
    static void SetUpTestSuite() {
        // Started once for all tests. SetUp clears what the previous test left and writes the
        // standard document again.
        content = new TestSupport::LoopbackContent();
        ASSERT_TRUE(content->Start());
    }
    static void TearDownTestSuite() { delete content; }
    void SetUp() override {
        GameTest::SetUp();
        content->Reset();
        content->Write("rc.json",
                       R"({"HintPrice": 120, "LevelRewards": "45;55;75", "Events": {"events": []}})");
    }
    // Fetches and activates; true when the fetch succeeded.
    static bool FetchAndActivate(HttpRemoteConfig& config) {
        // The callbacks write to these locals by reference, which is why the function waits for
        // each of them before it returns.
        bool fetched = false, activated = false;
        config.FetchAsync(0, [&] { fetched = true; });
        EXPECT_TRUE(TestSupport::PumpUntil([&] { return fetched; }));
        // Activation also runs after a failed fetch. The tests for failures rely on this: nothing
        // new may become active even then.
        config.ActivateAsync([&](bool) { activated = true; });
        EXPECT_TRUE(TestSupport::PumpUntil([&] { return activated; }));
        return config.lastFetchStatus() == LastFetchStatus::Success;
    }
    static inline TestSupport::LoopbackContent* content = nullptr;
    TestSupport::LogCapture log;
};

TEST_F(HttpRemoteConfigTest, ReadsTheDocumentsKeysInOrderOverHttp) {
    HttpRemoteConfig config(content->Url("rc.json"));
    ASSERT_TRUE(FetchAndActivate(config)) << config.lastFetchError();
    EXPECT_EQ(config.Keys(), (std::vector<std::string>{"HintPrice", "LevelRewards", "Events"}));
    EXPECT_EQ(config.GetValue("HintPrice").LongValue(), 120);
    EXPECT_EQ(config.GetValue("LevelRewards").StringValue(), "45;55;75");
    // The value is written anew from the parsed JSON, so the space after the colon in the document
    // is gone.
    EXPECT_EQ(config.GetValue("Events").StringValue(), R"({"events":[]})") << "non-texts by their JSON text";
    EXPECT_EQ(config.lastFetchFailureReason(), FetchFailureReason::None);
    EXPECT_TRUE(config.lastFetchError().empty());
}

TEST_F(HttpRemoteConfigTest, AFailedFetchSaysWhy) {
    TestSupport::ClosedPort closed;
    // Each of these documents arrives whole and fails only in reading: one is cut off, one is a
    // list, one holds a number beyond the range of a double (about 1.8e308), and one nests 100
    // lists inside its object.
    content->Write("broken.json", "{ \"HintPrice\": ");
    content->Write("list.json", "[1, 2]");
    content->Write("huge.json", R"({"HintPrice": 1e400})");
    content->Write("deep.json", "{\"a\": " + std::string(100, '[') + std::string(100, ']') + "}");
    content->server().SetFault("500.json", Fault::ServerError);
    content->server().SetFault("stall.json", Fault::Stall);
    content->Write("500.json", "{}");
    content->Write("stall.json", "{\"a\": \"" + std::string(4096, 'x') + "\"}"); // stalls after 16 bytes
    struct Case {
        std::string address;
        FetchFailureReason reason;
        const char* error; // part of the error text
    };
    // The reason separates two kinds of failure: Error when no document could be had, Invalid when
    // one came but can't be used.
    const Case cases[] = {
        {"", FetchFailureReason::Error, "no remote configuration address"},
        {content->Url("500.json"), FetchFailureReason::Error, "500"},
        {content->Url("stall.json"), FetchFailureReason::Error, "timeout"},
        {closed.Url("/rc.json"), FetchFailureReason::Error, "Cannot connect"},
        {content->Url("missing.json"), FetchFailureReason::Error, "404"},
        {content->Url("broken.json"), FetchFailureReason::Invalid, "not JSON"},
        {content->Url("list.json"), FetchFailureReason::Invalid, "not a JSON object"},
        {content->Url("huge.json"), FetchFailureReason::Invalid, "not JSON"},
        {content->Url("deep.json"), FetchFailureReason::Invalid, "nested deeper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        HttpRemoteConfig failing(c.address, 1);
        EXPECT_FALSE(FetchAndActivate(failing));
        EXPECT_EQ(failing.lastFetchStatus(), LastFetchStatus::Failure);
        EXPECT_EQ(failing.lastFetchFailureReason(), c.reason);
        EXPECT_NE(failing.lastFetchError().find(c.error), std::string::npos) << failing.lastFetchError();
        // A new object has no earlier values, so after a failure it must have no keys at all.
        EXPECT_TRUE(failing.Keys().empty());
    }
    // Lets the stalled answer go, so it doesn't hang on in the shared server.
    content->server().ReleaseStalls();
}

TEST_F(HttpRemoteConfigTest, TheActiveValuesStayWhenALaterFetchFails) {
    content->server().SetFault("rc.json", Fault::None);
    HttpRemoteConfig config(content->Url("rc.json"), 1);
    ASSERT_TRUE(FetchAndActivate(config));
    content->server().SetFault("rc.json", Fault::ServerError);
    // The same object fetches twice. The second fetch fails and is activated all the same, yet the
    // values of the first stay.
    EXPECT_FALSE(FetchAndActivate(config));
    EXPECT_EQ(config.GetValue("HintPrice").LongValue(), 120);
}

TEST_F(HttpRemoteConfigTest, TheServersRemoteConfigDocumentIsReadAtEveryRequest) {
    const std::string file = content->Outside("remote.json");
    TestSupport::TempFolder::Write(file, R"({"HintPrice": 80})");
    content->server().SetRemoteConfig(file);
    HttpRemoteConfig config(content->server().RemoteConfigUrl());
    ASSERT_TRUE(FetchAndActivate(config)) << config.lastFetchError();
    EXPECT_EQ(config.GetValue("HintPrice").LongValue(), 80);
    // Only the file changes; the server isn't told. The new price can arrive only if the server
    // reads the file again.
    TestSupport::TempFolder::Write(file, R"({"HintPrice": 90})");
    ASSERT_TRUE(FetchAndActivate(config));
    EXPECT_EQ(config.GetValue("HintPrice").LongValue(), 90);
}

TEST_F(HttpRemoteConfigTest, TheDefaultServiceUsesTheConfiguredAddress) {
    EXPECT_EQ(Tamrook::ThirdParty::RemoteConfig::Address(), "");
    Tamrook::ThirdParty::RemoteConfig::SetAddress(content->Url("rc.json"));
    // The cast gives null if the default service is of another type, so the assertion checks the
    // type before the address is read.
    auto* config = dynamic_cast<HttpRemoteConfig*>(&Tamrook::ThirdParty::RemoteConfig::Instance());
    ASSERT_TRUE(config);
    EXPECT_EQ(config->address(), content->Url("rc.json"));
}

} // namespace
