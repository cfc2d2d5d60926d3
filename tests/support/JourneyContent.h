#pragma once
// The content a journey plays against: the loopback content server over the build's content tree,
// serving a remote configuration document the test writes, on a port that stays the same when the
// server is stopped and started again (an outage, then the connection is back).
#include "ContentServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace TestSupport {

class JourneyContent {
public:
    explicit JourneyContent(const nlohmann::json& remoteConfig = nlohmann::json::object())
        : server_(std::string(QUILTRA_BINARY_DIR) + "/content") {
        TempFolder::Write(folder_.File("remote_config.json"), remoteConfig.dump());
        server_.SetRemoteConfig(folder_.File("remote_config.json"));
        EXPECT_TRUE(server_.Start()) << "the content server could not listen";
        port_ = server_.port();
    }

    // The game's options for this content: pictures and remote configuration from the server.
    std::string Args() const {
        return "--content-url " + server_.BaseUrl() + " --remote-config-url " + server_.RemoteConfigUrl();
    }

    void Stop() { server_.Stop(); }
    // Listens again on the port the game was given; false when it is taken meanwhile.
    bool Restart() { return server_.Start(port_); }

    QuiltraTools::ContentServer& server() { return server_; }

private:
    TempFolder folder_;
    QuiltraTools::ContentServer server_;
    int port_ = 0;
};

} // namespace TestSupport
