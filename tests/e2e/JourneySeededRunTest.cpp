// A seeded run repeats exactly: the real program headless under the driver, with the same seed, the
// clock standing at the same time from launch and the same inputs (the consent, a piece hint, wrong
// trades, the solve, the app sent to the background and back), twice on fresh data folders. Every
// stored file and the screenshots come out byte for byte the same; nothing needs leaving out, since
// the install date, the first-launch mark and the analytics times are read from the pinned clock and
// play time is counted in frames. Another seed arranges the field differently.
#include "support/DriverScript.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {
using TestSupport::TempFolder;

// A player four levels in, so the field is shuffled (the first level's arrangement is fixed).
constexpr const char* kPlayer = R"({"ints": {"CurrentMaxMainLevel": 3, "CurrentMainLevel": 3}})";

struct Session {
    std::map<std::string, std::string> files; // every stored file by its path in the data folder
    std::string midGame, final;               // the screenshots' bytes
    bool finished = false;
};

Session Play(unsigned seed) {
    TempFolder folder;
    const std::string user = folder.File("user"), mid = folder.File("mid.png"),
                      last = folder.File("final.png");
    TempFolder::Write(user + "/prefs.json", kPlayer);
    auto a = TestSupport::RunDriverScript(
        R"({"id":1,"cmd":"wait_for","locator":"//ConsentView/Panel/AcceptButton","state":"active"}
{"id":2,"cmd":"tap","at":"//ConsentView/Panel/AcceptButton"}
{"id":3,"cmd":"gameplay","until":"playing","frames":1500}
{"id":4,"cmd":"tap","at":"//BtnHintPuzzles"}
{"id":5,"cmd":"step","frames":60}
{"id":6,"cmd":"screenshot","path":")" +
            mid + R"("}
{"id":7,"cmd":"solve","wrong":2}
{"id":8,"cmd":"step","frames":180}
{"id":9,"cmd":"pause"}
{"id":10,"cmd":"resume"}
{"id":11,"cmd":"screenshot","path":")" +
            last + R"("}
{"id":12,"cmd":"quit"}
)",
        "--seed " + std::to_string(seed) + " --clock 2027-03-14T10:00:00", user);
    Session run;
    run.finished = a.count(12) == 1;
    for (int id : {1, 2, 3, 4, 6, 7, 11})
        EXPECT_TRUE(a[id].value("ok", false)) << id << ": " << a[id].dump();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(user))
        if (entry.is_regular_file())
            run.files[std::filesystem::relative(entry.path(), user).string()] =
                TempFolder::Read(entry.path());
    run.midGame = TempFolder::Read(mid);
    run.final = TempFolder::Read(last);
    return run;
}

TEST(SeededRun, TheSameSeedClockAndInputsGiveTheSameStoredStateAndScreenshots) {
    const Session first = Play(7), second = Play(7);
    ASSERT_TRUE(first.finished && second.finished) << "both sessions ran to their end";
    ASSERT_FALSE(first.final.empty());
    for (const char* stored : {"prefs.json", "device_id", "consent.json", "notifications.json",
                               "analytics/primary.jsonl", "userData/QuestsProgresses.dat"})
        EXPECT_EQ(first.files.count(stored), 1u) << stored << " is part of what is compared";
    EXPECT_EQ(first.files.size(), second.files.size());
    for (const auto& [path, bytes] : first.files) {
        const auto other = second.files.find(path);
        ASSERT_NE(other, second.files.end()) << path << " only in the first run";
        EXPECT_TRUE(bytes == other->second) << path << " differs";
    }
    EXPECT_TRUE(first.midGame == second.midGame) << "the same arrangement and hint";
    EXPECT_TRUE(first.final == second.final) << "the same final frame";

    const Session other = Play(8);
    EXPECT_FALSE(first.midGame == other.midGame) << "another seed, another arrangement";
    EXPECT_NE(first.files.at("device_id"), other.files.at("device_id"));
}

} // namespace
