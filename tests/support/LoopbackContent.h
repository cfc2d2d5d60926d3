#pragma once
// The loopback content server over a content folder of its own, for the network tests: write the
// files, Start once (a suite's SetUpTestSuite), Reset before each test (no faults, no delay,
// counters at zero). The folder and the server go when it is destroyed. Test programs that use it
// link quiltra_content_server (tests/CMakeLists.txt).
#include "ContentServer.h"
#include "support/TempFolder.h"

#include <chrono>
#include <memory>
#include <string>

namespace TestSupport {

class LoopbackContent {
public:
    // A file the server serves, by its path below the prefix ("sort/sort1_480.jpg").
    void Write(const std::string& path, const std::string& bytes) { TempFolder::Write(Served(path), bytes); }
    // A path beside the served folder, which the server must never hand out.
    std::string Outside(const std::string& name) const { return folder_.File(name); }
    std::string Served(const std::string& path) const { return folder_.File("content/" + path); }

    bool Start() {
        server_ = std::make_unique<QuiltraTools::ContentServer>(folder_.File("content"));
        return server_->Start();
    }
    void Reset() {
        server_->ClearFaults();
        server_->SetDelay(std::chrono::milliseconds(0));
        server_->ResetCounters();
    }
    QuiltraTools::ContentServer& server() { return *server_; }
    std::string Url(const std::string& path) const { return server_->BaseUrl() + path; }

private:
    TempFolder folder_;
    std::unique_ptr<QuiltraTools::ContentServer> server_;
};

} // namespace TestSupport
