// The game against a real deployment: the content tree and the remote configuration document served
// by nginx with the repository's configuration, the real program headless under the driver. What
// nginx serves and refuses; a new player's first session (consent, the first levels won and their
// coins taken, paid by the remote document's rewards, each picture fetched once); a picture missing
// on the server taking the bad-connection path.
#include "support/DriverScript.h"
#include "support/NginxContent.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;
using TestSupport::NginxContent;
using TestSupport::TempFolder;

// Not on the server, so nginx answers 404 for it: the sixth main-line level's full-size picture.
constexpr const char* kMissing = "sort/sort6_960.jpg";
constexpr const char* kRemoteDocument = R"({"LevelRewards": "41;51;71", "HintPrice": 7})";
// Beside the content folder: never served.
constexpr const char* kSecret = "not content";

class NginxDeployment : public ::testing::Test {
protected:
    // The built content, mirrored by links into a folder of the suite's own, less the missing picture.
    static void SetUpTestSuite() {
        folder = new TempFolder();
        const fs::path built = fs::path(QUILTRA_BINARY_DIR) / "content", root = folder->File("content");
        for (const auto& entry : fs::recursive_directory_iterator(built)) {
            const fs::path relative = fs::relative(entry.path(), built);
            if (entry.is_directory())
                fs::create_directories(root / relative);
            else if (relative != kMissing)
                fs::create_symlink(entry.path(), root / relative);
        }
        TempFolder::Write(folder->File("remote_config.json"), kRemoteDocument);
        TempFolder::Write(folder->File("secret.txt"), kSecret);
        nginx = new NginxContent();
        if (!NginxContent::Binary().empty()) nginx->Start(root.string(), folder->File("remote_config.json"));
    }
    static void TearDownTestSuite() {
        delete nginx;
        delete folder;
    }
    void SetUp() override {
        if (NginxContent::Binary().empty()) {
            const char* ci = std::getenv("CI");
            if (ci && std::string(ci) == "true")
                FAIL() << "nginx is missing in CI: scripts/setup.sh installs it";
            GTEST_SKIP() << "nginx is not installed (scripts/setup.sh installs it)";
        }
        ASSERT_GT(nginx->port(), 0);
        ASSERT_TRUE(nginx->error().empty()) << nginx->error();
    }

    std::string Args() const {
        return "--ads-instant --ad-load-delay 0 --content-url " + nginx->ContentUrl() +
               " --remote-config-url " + nginx->RemoteConfigUrl();
    }
    // What nginx was asked since its log held `since` lines: the count per path, and the answers that
    // were not 200 ("path status").
    struct Traffic {
        std::map<std::string, int> counts;
        std::vector<std::string> failures;
    };
    static Traffic Since(size_t since) {
        Traffic traffic;
        const auto hits = nginx->Hits();
        for (size_t i = since; i < hits.size(); ++i) {
            ++traffic.counts[hits[i].path];
            if (hits[i].status != 200)
                traffic.failures.push_back(hits[i].path + " " + std::to_string(hits[i].status));
        }
        return traffic;
    }

    static inline TempFolder* folder = nullptr;
    static inline NginxContent* nginx = nullptr;
};

// What the configuration serves, how, and what it refuses.
TEST_F(NginxDeployment, ServesPicturesAndTheDocumentWithTheirTypesAndNothingElse) {
    const std::string picture = "/quiltracontent/sort/sort2_960.jpg";
    const auto served = nginx->Get(picture);
    ASSERT_EQ(served.status, 200);
    EXPECT_EQ(served.headers.at("content-type"), "image/jpeg");
    EXPECT_EQ(served.headers.at("cache-control"), "public, max-age=604800");
    EXPECT_EQ(served.body, TempFolder::Read(std::string(QUILTRA_BINARY_DIR) + "/content/sort/sort2_960.jpg"));
    ASSERT_EQ(served.headers.count("etag"), 1u);
    EXPECT_EQ(served.headers.count("last-modified"), 1u);
    EXPECT_EQ(nginx->Get(picture, "If-None-Match: " + served.headers.at("etag") + "\r\n").status, 304)
        << "a kept copy is revalidated without the picture sent again";
    EXPECT_EQ(nginx->Get("/quiltracontent/events/spring_garden.jpg").headers.at("content-type"),
              "image/jpeg");

    const auto document = nginx->Get("/remote_config.json");
    ASSERT_EQ(document.status, 200);
    EXPECT_EQ(document.headers.at("content-type"), "application/json; charset=utf-8");
    EXPECT_EQ(document.headers.at("cache-control"), "no-cache");
    EXPECT_EQ(document.body, kRemoteDocument);

    const std::vector<std::string> outside = {"/quiltracontent/" + std::string(kMissing),
                                              "/",
                                              "/quiltracontent/",
                                              "/quiltracontent/sort/",
                                              "/quiltracontent/sort",
                                              "/quiltracontent/.generated",
                                              "/quiltracontent/../secret.txt",
                                              "/quiltracontent/%2e%2e/secret.txt",
                                              "/quiltracontent/..%2fsecret.txt",
                                              "/quiltracontent/sort/../../secret.txt",
                                              "/secret.txt",
                                              "/content/sort/sort2_960.jpg",
                                              "/quiltracontentsort/sort2_960.jpg"};
    for (const std::string& path : outside) {
        const auto refused = nginx->Get(path);
        EXPECT_EQ(refused.status, 404) << path;
        EXPECT_EQ(refused.body.find(kSecret), std::string::npos) << path;
        EXPECT_EQ(refused.headers.count("cache-control"), 0u) << path << ": a 404 is not kept for a week";
    }
}

// Wins the level on screen, takes the plain reward in the picture popup and waits for the next level
// to start; the answers' ids start at `first` (the next level's state: first + 5).
std::string WinAndTakeTheCoins(int first) {
    const json steps[] = {
        {{"cmd", "solve"}},
        {{"cmd", "wait_for"},
         {"locator", "//TakedPicturePopup/Bottom/Buttons/NextBtn"},
         {"state", "active"},
         {"frames", 900}},
        {{"cmd", "step"}, {"frames", 40}},
        {{"cmd", "tap"}, {"at", "//TakedPicturePopup/Bottom/Buttons/NextBtn"}},
        {{"cmd", "wait_for"}, {"locator", "//LoadingScreenState"}, {"state", "active"}, {"frames", 600}},
        {{"cmd", "gameplay"}, {"until", "playing"}, {"frames", 1500}},
    };
    std::string script;
    for (json step : steps) {
        step["id"] = first++;
        script += step.dump() + "\n";
    }
    return script;
}

TEST_F(NginxDeployment, ANewPlayersFirstLevelsArePaidWithTheRemoteRewardAndTheirPicturesComeFromNginx) {
    TempFolder user;
    const size_t before = nginx->Hits().size();
    std::string script = R"({"id":1,"cmd":"wait_for","locator":"//ConsentView","state":"active","frames":600}
{"id":2,"cmd":"tap","at":"//ConsentView/Panel/AcceptButton"}
{"id":3,"cmd":"gameplay","until":"playing","frames":1500}
)";
    for (int level = 1; level <= 3; ++level)
        script += WinAndTakeTheCoins(10 * level);
    script += R"({"id":90,"cmd":"find","locator":"//CoinsPlate/CoinsLabel"}
{"id":91,"cmd":"prefs"}
{"id":92,"cmd":"quit"}
)";
    auto a = TestSupport::RunDriverScript(script, Args(), user.Path());
    ASSERT_EQ(a.count(92), 1u) << "the session ran to its end";
    ASSERT_TRUE(a[1]["ok"].get<bool>()) << "a new player is asked for consent first";
    EXPECT_EQ(a[3]["result"]["level"], "pp0p1");
    EXPECT_TRUE(a[3]["result"]["tutor"].get<bool>());
    for (int level = 1; level <= 3; ++level) {
        const int b = 10 * level;
        EXPECT_TRUE(a[b]["result"]["won"].get<bool>()) << level << ": " << a[b].dump();
        for (int id = b + 1; id <= b + 5; ++id)
            ASSERT_TRUE(a[id]["ok"].get<bool>()) << id << ": " << a[id].dump();
        const json& next = a[b + 5]["result"];
        EXPECT_EQ(next["level"], "pp0p" + std::to_string(level + 1));
        EXPECT_EQ(next["coins"], 41 * level) << "the easy reward of the remote document, once per win";
    }
    EXPECT_EQ(a[90]["result"]["text"], "123") << "the counter shows them";
    const json& ints = a[91]["result"]["ints"];
    EXPECT_EQ(ints["UserCoins"], 123);
    EXPECT_EQ(ints["LastReward"], 0);
    EXPECT_EQ(ints["CurrentMaxMainLevel"], 3);
    EXPECT_EQ(ints["LevelRewardEasy"], 41) << "the remote document's rewards are stored";
    EXPECT_EQ(ints["LevelRewardNormal"], 51);
    EXPECT_EQ(ints["LevelRewardHard"], 71);
    EXPECT_EQ(ints["HintPrice"], 7);

    // The start asked for the document once; every picture was fetched once (the first level's is
    // bundled; the next level's is fetched while one is played) and nothing failed.
    const Traffic traffic = Since(before);
    EXPECT_TRUE(traffic.failures.empty()) << traffic.failures.front();
    EXPECT_EQ(traffic.counts.count("/remote_config.json"), 1u);
    EXPECT_EQ(traffic.counts.count("/quiltracontent/sort/sort1_960.jpg"), 0u);
    for (const char* picture : {"sort2_960", "sort3_960", "sort4_960"})
        EXPECT_EQ(traffic.counts.count("/quiltracontent/sort/" + std::string(picture) + ".jpg"), 1u)
            << picture;
    for (const auto& [path, n] : traffic.counts)
        EXPECT_EQ(n, 1) << path;
}

TEST_F(NginxDeployment, APictureNginxAnswers404ForTakesTheBadConnectionPathWithoutABlankField) {
    TempFolder user;
    TempFolder::Write(user.File("prefs.json"),
                      R"({"ints": {"CurrentMaxMainLevel": 5, "CurrentMainLevel": 5}})");
    const size_t before = nginx->Hits().size();
    auto a = TestSupport::RunDriverScript(
        R"({"id":1,"cmd":"wait_for","locator":"//BadConnectionPopup","state":"active","frames":1500}
{"id":2,"cmd":"gameplay"}
{"id":3,"cmd":"wait_for","locator":"//LevelsPacksScreenState","state":"active","frames":300}
{"id":4,"cmd":"ui_state"}
{"id":5,"cmd":"quit"}
)",
        "--accept-consent " + Args(), user.Path());
    ASSERT_EQ(a.count(5), 1u) << "the session ran to its end";
    ASSERT_TRUE(a[1]["ok"].get<bool>()) << a[1].dump();
    EXPECT_EQ(a[2]["result"]["level"], "pp0p6");
    EXPECT_FALSE(a[2]["result"]["started"].get<bool>()) << "no field without its picture";
    EXPECT_EQ(a[4]["result"]["state"], "LevelsPacksScreenState") << "the packs screen, not an empty field";
    EXPECT_EQ(a[4]["result"]["top"], "BadConnectionPopup");
    // Asked twice (the game tries once more), answered 404 both times.
    const Traffic traffic = Since(before);
    EXPECT_EQ(traffic.counts.at("/quiltracontent/" + std::string(kMissing)), 2);
    EXPECT_EQ(std::count(traffic.failures.begin(), traffic.failures.end(),
                         "/quiltracontent/" + std::string(kMissing) + " 404"),
              2);
    EXPECT_EQ(traffic.failures.size(), 2u) << "nothing else failed";
}

} // namespace
