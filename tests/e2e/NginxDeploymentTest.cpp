// The game against a real deployment: the content tree and the remote configuration document served
// by nginx with the repository's configuration, the real program headless under the driver. A new
// player's start (consent, the first levels, the remote values stored), nginx's answers to what
// it must not serve, and a picture missing on the server taking the bad-connection path.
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
    // Moves the stored player on to a main-line level (0-based), as winning the one before does.
    static void StandAt(const TempFolder& user, int level) {
        json prefs = json::parse(TempFolder::Read(user.File("prefs.json")), nullptr, false);
        ASSERT_TRUE(prefs.is_object()) << "the first session stored its preferences";
        prefs["ints"]["CurrentMainLevel"] = level;
        prefs["ints"]["CurrentMaxMainLevel"] = level;
        TempFolder::Write(user.File("prefs.json"), prefs.dump());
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

TEST_F(NginxDeployment, ANewPlayerStartsWithThePicturesAndTheRemoteValuesFromNginx) {
    TempFolder user;
    const size_t before = nginx->Hits().size();
    auto first = TestSupport::RunDriverScript(
        R"({"id":1,"cmd":"wait_for","locator":"//ConsentView","state":"active","frames":600}
{"id":2,"cmd":"tap","at":"//ConsentView/Panel/AcceptButton"}
{"id":3,"cmd":"gameplay","until":"playing","frames":1500}
{"id":4,"cmd":"solve"}
{"id":5,"cmd":"step","frames":60}
{"id":6,"cmd":"prefs"}
{"id":7,"cmd":"quit"}
)",
        Args(), user.Path());
    ASSERT_EQ(first.count(7), 1u) << "the session ran to its end";
    ASSERT_TRUE(first[1]["ok"].get<bool>()) << "a new player is asked for consent first";
    EXPECT_EQ(first[3]["result"]["level"], "pp0p1");
    EXPECT_TRUE(first[3]["result"]["tutor"].get<bool>());
    EXPECT_TRUE(first[4]["result"]["won"].get<bool>()) << first[4].dump();
    const json& ints = first[6]["result"]["ints"];
    EXPECT_EQ(ints["LevelRewardEasy"], 41) << "the remote document's rewards are stored";
    EXPECT_EQ(ints["LevelRewardNormal"], 51);
    EXPECT_EQ(ints["LevelRewardHard"], 71);
    EXPECT_EQ(ints["HintPrice"], 7);

    // The next two levels, each in a start of its own.
    for (int level = 1; level <= 2; ++level) {
        StandAt(user, level);
        auto next = TestSupport::RunDriverScript(R"({"id":1,"cmd":"gameplay","until":"playing","frames":1500}
{"id":2,"cmd":"solve"}
{"id":3,"cmd":"quit"}
)",
                                                 Args(), user.Path());
        ASSERT_EQ(next.count(3), 1u);
        EXPECT_EQ(next[1]["result"]["level"], "pp0p" + std::to_string(level + 1)) << next[1].dump();
        EXPECT_TRUE(next[2]["result"]["won"].get<bool>()) << next[2].dump();
    }

    // Every start asked for the document; every picture was fetched once (the first level's is
    // bundled; the one after the level played is fetched ahead) and nothing failed.
    const Traffic traffic = Since(before);
    EXPECT_TRUE(traffic.failures.empty()) << traffic.failures.front();
    EXPECT_EQ(traffic.counts.count("/quiltracontent/sort/sort1_960.jpg"), 0u);
    for (const char* picture : {"sort2_960", "sort3_960", "sort4_960"})
        EXPECT_EQ(traffic.counts.count("/quiltracontent/sort/" + std::string(picture) + ".jpg"), 1u)
            << picture;
    for (const auto& [path, n] : traffic.counts)
        EXPECT_EQ(n, path == "/remote_config.json" ? 3 : 1) << path;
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
