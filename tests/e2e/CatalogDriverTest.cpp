// The catalog and the shop in the real program, headless under the driver: remote catalog texts
// left in the file cache, a coin purchase and an advert, and a second run over the same files.
#include "common/filecache/Base64.h"
#include "support/DriverScript.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {
using json = nlohmann::json;

// Puts a text where the program looks for a cached remote one: userData, the key as the file name,
// Base64 with a closing newline. Call it before the program starts.
void CacheText(const TestSupport::TempFolder& dir, const std::string& key, const std::string& text) {
    TestSupport::TempFolder::Write(dir.File("userData/" + key + ".dat"),
                                   Tamrook::Cache::Base64::Encode(text) + "\n");
}

json PackById(const json& catalog, int id) {
    for (const json& pack : catalog["packs"])
        if (pack["id"] == id) return pack;
    // A null value rather than a throw: indexing the returned null by a key gives null again, so a
    // missing pack shows up as a failed comparison.
    return nullptr;
}

// Both runs share one folder, so whatever the second run knows about coins, owned packs and
// watched adverts must have come from disk.
TEST(CatalogDriver, RemoteTextsPurchasesAndASecondRun) {
    TestSupport::TempFolder dir;
    // For pack 11 the price is in coins; for pack 12, marked ads, it is the number of adverts to
    // watch, here 2.
    CacheText(dir, "CollectionsData", R"({"puzzle_packs": [
        {"id": 11, "name": "Remote Cats", "paid": true, "price": 300, "puzzles": [{"id": 1}, {"id": 2}]},
        {"id": 12, "name": "Remote Dogs", "paid": true, "ads": true, "price": 2}]})");
    CacheText(dir, "LevelsData", "{\"puzzle_packs\": [{\"id\": 0,"); // does not parse
    // The clock is set before the catalog is read, so the current event does not depend on the day
    // the test runs.
    auto first = TestSupport::RunDriverScript(R"({"id":1,"cmd":"clock","set":"2027-08-09T12:00:00"}
{"id":2,"cmd":"catalog"}
{"id":3,"cmd":"coins","set":299}
{"id":4,"cmd":"buy_pack","pack":11}
{"id":5,"cmd":"coins","set":300}
{"id":6,"cmd":"buy_pack","pack":11}
{"id":7,"cmd":"pack_advert","pack":12}
{"id":8,"cmd":"buy_pack","pack":99}
{"id":9,"cmd":"quit"}
)",
                                              "", dir.Path());
    ASSERT_EQ(first.count(9), 1u) << "the session ran to its end";
    const json& catalog = first[2]["result"];
    EXPECT_EQ(catalog["packs"].size(), 3u) << "the built-in main line and the two remote packs";
    EXPECT_EQ(catalog["packs"][0]["id"], 0);
    EXPECT_GE(catalog["packs"][0]["puzzles"].get<int>(), 60) << "the unreadable remote main line is ignored";
    EXPECT_EQ(PackById(catalog, 11)["puzzles"], 2);
    EXPECT_EQ(catalog["currentEvent"], "Year of Stars");
    // The whole object is compared, so an extra or missing field fails as well.
    EXPECT_EQ(first[4]["result"], (json{{"bought", false}, {"owned", false}, {"coins", 299}}))
        << "one coin short";
    EXPECT_EQ(first[6]["result"], (json{{"bought", true}, {"owned", true}, {"coins", 0}}))
        << "exactly enough";
    EXPECT_EQ(first[7]["result"],
              (json{{"unlocked", false}, {"watched", 1}, {"needed", 2}, {"owned", false}}));
    EXPECT_EQ(first[8]["error"]["type"], "notFound");

    // The error log holds one line for the remote main line, naming it.
    const std::string errors = TestSupport::TempFolder::Read(dir.File("error.log"));
    size_t lines = 0;
    // Counts occurrences of the name; searching again from at + 1 moves past the last match, so
    // the loop ends.
    for (size_t at = errors.find("LevelsData"); at != std::string::npos;
         at = errors.find("LevelsData", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << errors;

    // The advert is the first request: it raises the stored count from 1 to the needed 2 and
    // unlocks the pack.
    auto second = TestSupport::RunDriverScript(R"({"id":1,"cmd":"pack_advert","pack":12}
{"id":2,"cmd":"catalog"}
{"id":3,"cmd":"quit"}
)",
                                               "", dir.Path());
    ASSERT_EQ(second.count(3), 1u);
    EXPECT_EQ(second[1]["result"]["unlocked"], true) << "the first advert was counted in the first run";
    const json& after = second[2]["result"];
    EXPECT_EQ(after["coins"], 0);
    EXPECT_EQ(PackById(after, 11)["owned"], true);
    EXPECT_EQ(PackById(after, 12)["owned"], true);
    EXPECT_EQ(PackById(after, 12)["watched"], 2);
}

} // namespace
