// The real program in a window (an X server of its own through xvfb-run), as `scripts/play.sh`
// starts it: the consent view, the first level, a screenshot of the window, and a clean exit — the
// window's device once went among the exit handlers, after the graphics driver's own statics, and
// the program crashed as it quit.
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <vector>

namespace {

TEST(WindowedRun, TheGameOpensItsWindowPlaysTheFirstLevelAndQuitsCleanly) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true")
            FAIL() << "xvfb-run is missing in CI: scripts/setup.sh installs it";
        GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs it)";
    }
    TestSupport::TempFolder dir;
    const std::string script = dir.File("session.jsonl"), shot = dir.File("window.png");
    // The window runs in real time: the consent view is given its fade-in before the tap.
    std::ofstream(script)
        << R"({"id":1,"cmd":"wait_for","locator":"//ConsentView","state":"active","frames":900}
{"id":2,"cmd":"step","frames":30}
{"id":3,"cmd":"tap","at":"//ConsentView/Panel/AcceptButton"}
{"id":4,"cmd":"wait_for","locator":"//ConsentView","state":"gone","frames":600}
{"id":5,"cmd":"gameplay","until":"playing","frames":1500}
{"id":6,"cmd":"screenshot","path":")" +
               shot + R"("}
{"id":7,"cmd":"quit"}
)";
    // Without Mesa's shader cache every run compiles its shaders, as a first run does: the crash at
    // exit came from a compile the driver started after its own statics were gone.
    const std::string cmd = "MESA_SHADER_CACHE_DISABLE=true xvfb-run -a -s '-screen 0 1280x1024x24' " +
                            std::string(QUILTRA_BINARY_DIR) + "/quiltra --user-data " + dir.File("data") +
                            " --driver-script " + script + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::vector<nlohmann::json> answers;
    char line[1 << 16];
    while (std::fgets(line, sizeof line, p))
        answers.push_back(nlohmann::json::parse(line, nullptr, false));
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << "the program did not end by itself (status " << status << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string all;
    for (const nlohmann::json& a : answers)
        all += a.dump() + "\n";
    ASSERT_EQ(answers.size(), 7u) << all;
    for (const nlohmann::json& a : answers)
        EXPECT_TRUE(a.value("ok", false)) << a.dump();
    EXPECT_EQ(answers[4]["result"].value("level", ""), "pp0p1") << answers[4].dump();
    EXPECT_GT(std::filesystem::file_size(shot), 10'000u) << "the window's picture";
}

} // namespace
