// The string tables, the sound library, and the generators' determinism.

#include "ContentFiles.h"

#include "Catalog.h"
#include "Pictures.h"
#include "Sounds.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

using namespace ContentTest;
using nlohmann::json;

namespace {

// These codes are also the file names of the tables, so "de" leads to Strings/de.
std::vector<std::string> Languages() {
    return Member(Resource("Strings/languages"), "languages").get<std::vector<std::string>>();
}

// Every key the game's code asks for, plus those built from the documents.
std::set<std::string> RequiredKeys() {
    // A set, because several documents may ask for the same key.
    std::set<std::string> keys = {"language",
                                  "key_loading",
                                  "key_downloading",
                                  "key_level",
                                  "key_event_level",
                                  "key_bonus_level",
                                  "key_claim",
                                  "key_achievement_complete",
                                  "key_on",
                                  "key_off",
                                  "key_push_title_comeback",
                                  "key_push_comeback",
                                  "key_tournaments_legue",
                                  "key_tournaments_place",
                                  "key_tournaments_league_up",
                                  "key_tournaments_league_down"};
    for (const char* league : {"beginners", "bronze", "silver", "gold"})
        keys.insert(std::string("key_tournaments_") + league);
    for (const json& pack : Member(Resource("Data/collections"), "puzzle_packs")) {
        // The category key takes the pack's name in lower case, so a pack named "Cats" needs
        // "key_puzzles_category_cats".
        std::string name = pack.at("name");
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        keys.insert("key_puzzles_category_" + name);
    }
    for (const json& a : Member(Resource("Data/achievements"), "achievements")) {
        // An achievement needs two texts, its goal and its title, while a quest needs only its
        // goal.
        keys.insert(a.at("key").get<std::string>());
        keys.insert(a.at("key_title").get<std::string>());
    }
    for (const json& q : Member(Resource("Data/quests"), "quests"))
        keys.insert(q.at("key").get<std::string>());
    return keys;
}

TEST(StringTablesTest, EveryLanguageHasEveryKeyAndNamesItselfInItsOwnLanguage) {
    std::vector<std::string> languages = Languages();
    for (const char* code : {"en", "de", "es", "fr", "ru", "zh"})
        EXPECT_NE(std::find(languages.begin(), languages.end(), code), languages.end()) << code;
    json english = ReadJson(Resource("Strings/en"));
    std::set<std::string> required = RequiredKeys(), names;
    for (const std::string& code : languages) {
        json table = ReadJson(Resource("Strings/" + code));
        ASSERT_TRUE(table.is_object()) << code;
        for (const std::string& key : required) {
            // This must stop the test before table[key] is used: on a non-const document
            // operator[] would add the missing key as null, which would also spoil the size
            // comparison below.
            ASSERT_TRUE(table.contains(key)) << code << " lacks " << key;
            EXPECT_FALSE(table[key].get<std::string>().empty()) << code << " " << key;
        }
        for (const auto& [key, text] : english.items())
            EXPECT_TRUE(table.contains(key)) << code << " lacks " << key;
        // The loop above proves that no English key is missing, so equal sizes leave no room for
        // an extra key, and the two key sets are the same.
        EXPECT_EQ(table.size(), english.size()) << code << " has keys English does not";
        // Two tables with the same language name would point to a copied file that was not
        // translated in this entry.
        EXPECT_TRUE(names.insert(table["language"].get<std::string>()).second)
            << code << " shares its language name";
    }
}

TEST(StringTablesTest, GoalTextsKeepTheirAmountPlaceholder) {
    std::vector<std::string> goalKeys;
    for (const json& a : Member(Resource("Data/achievements"), "achievements"))
        goalKeys.push_back(a.at("key"));
    for (const json& q : Member(Resource("Data/quests"), "quests"))
        goalKeys.push_back(q.at("key"));
    for (const std::string& code : Languages()) {
        json table = ReadJson(Resource("Strings/" + code));
        for (const std::string& key : goalKeys) {
            // A missing key reads as an empty text, which has no placeholder and therefore fails
            // below.
            std::string text = table.value(key, "");
            EXPECT_NE(text.find("%d"), std::string::npos) << code << " " << key << ": " << text;
        }
    }
}

// Reads a 16-bit PCM WAV header; returns the duration in seconds, or -1 when it is not one.
double WavSeconds(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The 44 bytes are the plain layout, with a 16-byte format chunk followed directly by the data
    // chunk. A file with further chunks in between does not fit these offsets.
    char header[44] = {};
    if (!in.read(header, sizeof header)) return -1;
    // memcpy avoids a misaligned read from the char buffer. WAV numbers are little-endian and are
    // taken in the machine's own order, so this expects a little-endian machine.
    auto u32 = [&](int at) {
        uint32_t v;
        std::memcpy(&v, header + at, 4);
        return v;
    };
    auto u16 = [&](int at) {
        uint16_t v;
        std::memcpy(&v, header + at, 2);
        return v;
    };
    // Format 1 at offset 20 is uncompressed PCM, and offset 34 holds the bits per sample. memcmp
    // returns nonzero on a difference, so any mismatch leads to -1.
    if (std::memcmp(header, "RIFF", 4) || std::memcmp(header + 8, "WAVE", 4) || u16(20) != 1 || u16(34) != 16)
        return -1;
    uint32_t bytes = u32(40), rate = u32(24), channels = u16(22);
    in.seekg(0, std::ios::end);
    // A file shorter than its header promises was cut off and does not count as playable.
    if (static_cast<uint64_t>(in.tellg()) < 44 + bytes) return -1;
    // The 2 is the bytes per sample: 88200 bytes at 44100 Hz in one channel last 88200 / (44100 *
    // 1 * 2) = 1 second.
    return double(bytes) / (rate * channels * 2);
}

TEST(SoundLibraryTest, NamesTheGamesSoundsWithPlayableClips) {
    json lib = ReadJson(DataDir() / "Resources/Sounds/library.json");
    // If a sound name occurs twice, the later entry replaces the earlier one.
    std::map<std::string, json> byName;
    for (const json& e : lib.at("library"))
        byName[e.at("soundName")] = e;
    struct Expected {
        const char* name;
        int type;
        bool loop;
        double minSeconds;
    };
    for (const Expected& x : {Expected{"game_theme", 1, true, 30}, Expected{"click", 0, false, 0.01},
                              Expected{"puzzle_drop", 0, false, 0.05}, Expected{"win_jingle", 0, false, 1},
                              Expected{"coin_clink", 0, false, 0.05}}) {
        // Indexing the map below would create a null entry for an unknown name, so its presence is
        // asserted first.
        ASSERT_TRUE(byName.count(x.name)) << x.name;
        const json& e = byName[x.name];
        EXPECT_EQ(e.at("_type"), x.type) << x.name;
        EXPECT_EQ(e.at("loop"), x.loop) << x.name;
        EXPECT_GT(e.at("_volume").get<double>(), 0) << x.name;
        // WavSeconds returns -1 for a missing or unsuitable file, which is below every minimum, so
        // this one comparison covers both the format and the length.
        EXPECT_GE(WavSeconds(DataDir() / "Resources" / (e.at("soundClip").get<std::string>() + ".wav")),
                  x.minSeconds)
            << x.name;
    }
}

TEST(GeneratorsTest, SameSeedGivesTheSamePictureAndSoundsStayInRange) {
    // Only the seed changes between the renders, so the difference expected below can come from
    // nothing else.
    Quiltra::Gen::PictureJob job{"x", Quiltra::Gen::Theme::Flowers, 3, 42, 3, 4, {0, 0, 3, 4}, true, 60, 80};
    std::vector<uint8_t> a = Quiltra::Gen::RenderPicture(job).ToRgb8(),
                         b = Quiltra::Gen::RenderPicture(job).ToRgb8();
    EXPECT_EQ(a, b);
    job.seed = 43;
    EXPECT_NE(a, Quiltra::Gen::RenderPicture(job).ToRgb8());
    std::vector<float> theme = Quiltra::Gen::SynthesizeTheme();
    EXPECT_GE(theme.size(), 30u * Quiltra::Gen::kSampleRate);
    // A NaN fails this as well, since both comparisons are false for it.
    EXPECT_TRUE(std::all_of(theme.begin(), theme.end(), [](float v) { return v >= -1 && v <= 1; }));
    // The loop's seam: its last and first samples are close, so it repeats without a click.
    EXPECT_LT(std::abs(theme.back() - theme.front()), 0.1f);
}

} // namespace
