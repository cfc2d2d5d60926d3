// The built-in documents and the pictures they point at.

#include "ContentFiles.h"

#include "ImageFiles.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <map>
#include <set>

using namespace ContentTest;
using nlohmann::json;

namespace {

// Works byte by byte on its own copy. The unsigned char parameter matters, because passing a
// negative char to tolower is undefined.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Members a record must carry, with the JSON type each must have.
enum class Kind { Int, Bool, String, IntList, StringList, List };

// Checks that each listed member is present and has its JSON type; further members are allowed. A
// missing member ends this function at once, a wrong type does not, so the rest of the list is
// still checked. Ending here does not end the calling test, which goes on with the same record.
void ExpectMembers(const json& record, std::initializer_list<std::pair<const char*, Kind>> members,
                   const std::string& where) {
    ASSERT_TRUE(record.is_object()) << where;
    for (const auto& [name, kind] : members) {
        ASSERT_TRUE(record.contains(name)) << where << " lacks " << name;
        const json& v = record.at(name);
        // Takes a type test of json as a member pointer and applies it to every element. An empty
        // list passes, so a list that must hold something needs its own check, as bonus_index gets
        // below.
        auto all = [&](bool (json::*is)() const) {
            return v.is_array() && std::all_of(v.begin(), v.end(), [&](const json& e) { return (e.*is)(); });
        };
        bool ok = false;
        switch (kind) {
        case Kind::Int:
            // Stricter than the game's own reader: 3.0 fails here although ParsePuzzlePacks
            // accepts it as 3.
            ok = v.is_number_integer();
            break;
        case Kind::Bool:
            ok = v.is_boolean();
            break;
        case Kind::String:
            ok = v.is_string();
            break;
        case Kind::IntList:
            ok = all(&json::is_number_integer);
            break;
        case Kind::StringList:
            ok = all(&json::is_string);
            break;
        case Kind::List:
            ok = v.is_array();
            break;
        }
        EXPECT_TRUE(ok) << where << ": " << name << " has the wrong type: " << v.dump();
    }
}

void ExpectPuzzle(const json& p, const std::string& where, bool bonus) {
    ExpectMembers(p,
                  {{"id", Kind::Int},
                   {"uid", Kind::String},
                   {"difficulties", Kind::StringList},
                   {"preset", Kind::String},
                   {"for_lives", Kind::Bool}},
                  where);
    if (bonus) ExpectMembers(p, {{"bonus_index", Kind::IntList}}, where);
}

// Seconds since 1970 of an ISO 8601 local date-time ("2027-01-01T00:00:00"), read as UTC here:
// only differences matter to the checks.
long long ParseDate(const std::string& text) {
    // strptime fills only the fields its format names, so the rest must start at zero. timegm
    // applies no time zone or daylight saving, which keeps every day at exactly 86400 seconds.
    std::tm tm{};
    EXPECT_TRUE(strptime(text.c_str(), "%Y-%m-%dT%H:%M:%S", &tm)) << text;
    return timegm(&tm);
}

// The tests go from document to disk: read a built-in document, check the members of each record,
// then check that the layouts it names exist and that the pictures derived from its ids decode at
// the right size. A new puzzle therefore needs its record, known layout names and both picture
// sizes.
class CatalogTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The set of layout names is shared by all of
    // them, so no test may change it.
    static void SetUpTestSuite() {
        layouts = new std::set<std::string>();
        for (const json& n : Member(Resource("Gameplay/fields"), "gameplayFields"))
            layouts->insert(n.get<std::string>());
    }
    static void TearDownTestSuite() { delete layouts; }

    // Every catalog puzzle plays on layouts that exist; main, pack and bonus puzzles have three.
    static void ExpectLayouts(const json& puzzle, size_t count, const std::string& where) {
        // at() throws when the member is missing, so the callers run ExpectPuzzle first, which
        // reports such a record with its name.
        auto d = puzzle.at("difficulties").get<std::vector<std::string>>();
        EXPECT_EQ(d.size(), count) << where;
        for (const std::string& name : d)
            EXPECT_TRUE(layouts->count(name)) << where << ": no layout " << name;
        EXPECT_TRUE(layouts->count(puzzle.at("preset").get<std::string>())) << where;
    }

    static void ExpectPicture(const std::string& path, int width, int height) {
        Quiltra::Gen::DecodedImage image;
        ASSERT_TRUE(Quiltra::Gen::ReadJpeg(ContentDir() / path, image)) << path;
        EXPECT_EQ(image.width, width) << path;
        EXPECT_EQ(image.height, height) << path;
        // A real picture: many colours, not one flat tone.
        std::set<int> tones;
        // Samples every seventh pixel at three bytes each, and i + 2 keeps the last sample inside
        // the buffer. The four high bits of each channel form one number: (200, 100, 50) gives 12,
        // 6, 3 and so 12 * 256 + 6 * 16 + 3 = 3171. Small differences within a step of 16 thus
        // count as one tone, and compression noise on a flat picture does not reach 40.
        for (size_t i = 0; i + 2 < image.pixels.size(); i += 3 * 7)
            tones.insert((image.pixels[i] >> 4) << 8 | (image.pixels[i + 1] >> 4) << 4 |
                         (image.pixels[i + 2] >> 4));
        EXPECT_GE(tones.size(), 40u) << path;
    }

    // Both sizes keep the 3:4 shape, and the number in the file name is the height.
    static void ExpectPuzzlePictures(const std::string& path) {
        ExpectPicture(path + "_960.jpg", 720, 960);
        ExpectPicture(path + "_480.jpg", 360, 480);
    }

    static std::set<std::string>* layouts;
};
std::set<std::string>* CatalogTest::layouts = nullptr;

TEST_F(CatalogTest, MainLineIsPackZeroWithItsPictures) {
    json doc = ReadJson(Resource("Data/data"));
    ExpectMembers(doc, {{"content_build", Kind::String}, {"puzzle_packs", Kind::List}}, "data");
    ASSERT_EQ(doc["puzzle_packs"].size(), 1u);
    const json& main = doc["puzzle_packs"][0];
    EXPECT_EQ(main.at("id"), 0);
    // The bonus levels checked further down may go up to 60, so the main line must not become
    // shorter than that.
    ASSERT_GE(main.at("puzzles").size(), 60u);
    EXPECT_EQ(main["puzzles"][0]["difficulties"][0], "square22") << "the first level plays on four squares";
    int lives = 0;
    std::set<int> ids;
    for (const json& p : main["puzzles"]) {
        std::string where = "main puzzle " + p.value("uid", "?");
        ExpectPuzzle(p, where, false);
        ExpectLayouts(p, 3, where);
        // insert() reports false for a value already in the set, so a repeated id fails here.
        EXPECT_TRUE(ids.insert(p["id"].get<int>()).second) << where;
        lives += p["for_lives"].get<bool>();
        // The picture is found by id, not by uid or position: renumbering a puzzle means renaming
        // its files.
        ExpectPuzzlePictures("sort/sort" + std::to_string(p["id"].get<int>()));
    }
    EXPECT_GT(lives, 0);
    Quiltra::Gen::DecodedImage first;
    ASSERT_TRUE(
        Quiltra::Gen::ReadJpeg(DataDir() / "bundles/firstlevel/assets/bundles/firstlevel.jpg", first));
    // Width to height as 3 to 4, multiplied out so that no rounding can hide a difference: 720 * 4
    // and 960 * 3 are both 2880.
    EXPECT_EQ(first.width * 4, first.height * 3);
}

TEST_F(CatalogTest, PacksCoverEveryPriceKindAndHaveTheirPictures) {
    json doc = ReadJson(Resource("Data/collections"));
    ExpectMembers(doc, {{"puzzle_packs", Kind::List}}, "collections");
    const json& packs = doc["puzzle_packs"];
    ASSERT_GE(packs.size(), 6u);
    bool free = false, coins = false, ads = false, defaultPrice = false;
    int lives = 0;
    std::set<int> ids;
    for (const json& pack : packs) {
        std::string name = pack.value("name", "?");
        ExpectMembers(pack,
                      {{"id", Kind::Int},
                       {"name", Kind::String},
                       {"ads", Kind::Bool},
                       {"paid", Kind::Bool},
                       {"price", Kind::Int},
                       {"puzzles", Kind::List}},
                      name);
        EXPECT_GT(pack["id"].get<int>(), 0) << name;
        EXPECT_TRUE(ids.insert(pack["id"].get<int>()).second) << name;
        EXPECT_NE(Lower(name), "bonus") << "bonus pictures live under collections/bonus/";
        bool paid = pack["paid"], forAds = pack["ads"];
        // Each flag records that some pack of its kind was seen, and one pack can set several: a
        // paid pack with ads and price 0 counts for both ads and defaultPrice. Removing the last
        // pack of a kind fails the check after the loop.
        free |= !paid;
        coins |= paid && !forAds;
        ads |= paid && forAds;
        defaultPrice |= paid && pack["price"].get<int>() <= 0;
        std::string lower = Lower(name);
        // The photographs are played only where they pass the content check; the rest are left out.
        EXPECT_GE(pack["puzzles"].size(), lower == "photos" ? 6u : 12u) << name;
        for (const json& p : pack["puzzles"]) {
            std::string where = name + " puzzle " + std::to_string(p.value("id", -1));
            ExpectPuzzle(p, where, false);
            ExpectLayouts(p, 3, where);
            lives += p["for_lives"].get<bool>();
            // The pack's lowercase name is both folder and file prefix, so puzzle 7 of "Nature"
            // needs collections/nature/nature7_960.jpg and its _480 twin. Renaming a pack moves
            // its pictures and its preview.
            ExpectPuzzlePictures("collections/" + lower + "/" + lower + std::to_string(p["id"].get<int>()));
        }
        // The preview only has to decode; its size is not checked.
        Quiltra::Gen::DecodedImage preview;
        EXPECT_TRUE(Quiltra::Gen::ReadJpeg(ContentDir() / ("collectionpreviews/" + lower + ".jpg"), preview))
            << name;
    }
    EXPECT_TRUE(free && coins && ads && defaultPrice);
    EXPECT_GT(lives, 0);
}

TEST_F(CatalogTest, PhotoPackGrowsInPiecesAndShipsItsNotices) {
    json packs = Member(Resource("Data/collections"), "puzzle_packs");
    auto photos = std::find_if(packs.begin(), packs.end(),
                               [](const json& p) { return p.value("name", "") == "Photos"; });
    ASSERT_NE(photos, packs.end());
    std::map<std::string, size_t> pieces;
    // The number of pieces of a layout is the length of its "children" list. Looking up a name
    // that is not in this map would add it with 0 pieces.
    for (const json& n : Member(Resource("Gameplay/fields"), "gameplayFields"))
        pieces[n] = ReadJson(Resource("Gameplay/" + n.get<std::string>())).at("children").size();
    for (const json& p : photos->at("puzzles")) {
        auto d = p.at("difficulties").get<std::vector<std::string>>();
        ASSERT_EQ(d.size(), 3u);
        // Strictly less: two neighbouring difficulties with the same number of pieces fail.
        EXPECT_LT(pieces[d[0]], pieces[d[1]]) << p.at("uid");
        EXPECT_LT(pieces[d[1]], pieces[d[2]]) << p.at("uid");
    }
    // A file that cannot be opened gives an empty text, so a missing notice shows up as a failed
    // search below.
    auto text = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string notices = text(DataDir() / "licenses/mate-backgrounds/copyright");
    EXPECT_NE(notices.find("nature/LadyBird.jpg"), std::string::npos);
    EXPECT_NE(notices.find("License: GPL-2+"), std::string::npos);
    EXPECT_NE(text(DataDir() / "licenses/mate-backgrounds/GPL-2").find("GNU GENERAL PUBLIC LICENSE"),
              std::string::npos);
}

TEST_F(CatalogTest, BonusPuzzlesNameMainLineLevels) {
    json doc = ReadJson(Resource("Data/bonuslist"));
    ExpectMembers(doc, {{"puzzles", Kind::List}}, "bonuslist");
    ASSERT_GE(doc["puzzles"].size(), 8u);
    for (const json& p : doc["puzzles"]) {
        std::string where = "bonus " + std::to_string(p.value("id", -1));
        ExpectPuzzle(p, where, true);
        ExpectLayouts(p, 3, where);
        // Needed on its own, because the type check for a list of integers accepts an empty one.
        EXPECT_FALSE(p["bonus_index"].empty()) << where;
        for (int level : p["bonus_index"])
            EXPECT_TRUE(level >= 1 && level <= 60) << where;
        ExpectPuzzlePictures("collections/bonus/bonus" + std::to_string(p["id"].get<int>()));
    }
}

TEST_F(CatalogTest, EventsArePastRunningThroughAll2027AndFuture) {
    json doc = ReadJson(Resource("Data/events"));
    ExpectMembers(doc, {{"events", Kind::List}}, "events");
    const long long start2027 = ParseDate("2027-01-01T00:00:00"), end2027 = ParseDate("2027-12-31T23:59:59");
    // A fixed moment instead of the system clock, so the outcome does not depend on the day the
    // test runs.
    const long long now = ParseDate("2026-12-23T00:00:00");
    bool past = false, whole2027 = false, future = false;
    std::set<std::string> titles;
    for (const json& e : doc["events"]) {
        std::string title = e.value("title", "?");
        ExpectMembers(e,
                      {{"date", Kind::String},
                       {"duration", Kind::Int},
                       {"title", Kind::String},
                       {"image", Kind::String},
                       {"reward", Kind::Int},
                       {"puzzles", Kind::List}},
                      title);
        EXPECT_TRUE(titles.insert(title).second) << "titles key the claimed reward: " << title;
        // The same window that JSONEvent::IsRunning uses: start plus whole days of 86400 seconds.
        long long begin = ParseDate(e["date"]), end = begin + e["duration"].get<long long>() * 86400;
        past |= end < now;
        future |= begin > end2027;
        // A single event has to span the year. One that starts at 2027-01-01T00:00:00 needs at
        // least 365 days, since 364 would end at midnight as 31 December begins.
        whole2027 |= begin <= start2027 && end >= end2027;
        EXPECT_EQ(e["puzzles"].size(), 9u) << title;
        for (const json& p : e["puzzles"]) {
            ExpectPuzzle(p, title, false);
            // An event puzzle names one layout, where the other puzzles name three.
            ExpectLayouts(p, 1, title);
            // Event puzzles show the main line's pictures, so their ids must be numbers that have
            // files under sort/.
            ExpectPuzzlePictures("sort/sort" + std::to_string(p["id"].get<int>()));
        }
        ExpectPicture(e["image"].get<std::string>() + ".jpg", 960, 960);
    }
    EXPECT_TRUE(past && whole2027 && future);
}

TEST_F(CatalogTest, AchievementsAndQuestsHaveOneDefinitionPerType) {
    json achievements = Member(Resource("Data/achievements"), "achievements");
    std::set<int> types;
    for (const json& a : achievements) {
        std::string where = a.value("key", "?");
        ExpectMembers(a,
                      {{"id", Kind::Int},
                       {"achievementType", Kind::Int},
                       {"key", Kind::String},
                       {"key_title", Kind::String},
                       {"grades", Kind::List},
                       {"categoryId", Kind::Int},
                       {"difficulty", Kind::Int}},
                      where);
        EXPECT_TRUE(types.insert(a["achievementType"].get<int>()).second) << where;
        ASSERT_EQ(a["grades"].size(), 5u) << where;
        // Starting from 0 makes the first grade require at least 1, and each later grade must ask
        // for more than the one before.
        int previous = 0;
        for (const json& g : a["grades"]) {
            ExpectMembers(g, {{"required", Kind::Int}, {"reward", Kind::Int}}, where);
            EXPECT_GT(g["required"].get<int>(), previous) << where;
            EXPECT_GT(g["reward"].get<int>(), 0) << where;
            previous = g["required"];
        }
    }
    // Together with the duplicate check above this demands exactly one entry for each of the types
    // 1 to 5; adding a type means extending this set.
    EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4, 5}));

    json quests = Member(Resource("Data/quests"), "quests");
    // The set is used again for the quests. If it kept the achievement types, quest types 1 to 4
    // would all look like duplicates.
    types.clear();
    for (const json& q : quests) {
        std::string where = q.value("key", "?");
        ExpectMembers(q,
                      {{"id", Kind::Int},
                       {"questType", Kind::Int},
                       {"key", Kind::String},
                       {"categoryId", Kind::Int},
                       {"difficulty", Kind::Int},
                       {"reward", Kind::Int},
                       {"required", Kind::Int}},
                      where);
        EXPECT_TRUE(types.insert(q["questType"].get<int>()).second) << where;
        EXPECT_GT(q["required"].get<int>(), 0) << where;
    }
    EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4}));
}

} // namespace
