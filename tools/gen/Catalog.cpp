/*
 * Builds the whole content plan in memory from fixed tables and counts, then writes it out as JSON
 * documents. MakePlan adds the main line, the packs, the bonus puzzles and the events in that
 * order; for each puzzle it takes layouts from LayoutPicker and queues a picture job with the same
 * layouts. All jobs share the one list plan.pictures, and each contact sheet group is cut from its
 * tail, so a group must be closed before the next one adds pictures. Ids, uids and seeds follow
 * from positions, so the same layouts give the same plan.
 */
#include "Catalog.h"

#include "content/records/InvariantCase.h"

namespace Quiltra::Gen {

namespace {

constexpr int kMainPuzzles = 60;
constexpr int kPackPuzzles = 12;
constexpr int kBonusPuzzles = 8;
// MakePlan derives puzzle seeds as seed * 10 + i, so more than ten puzzles would make neighbouring
// events share seeds. The count also serves as the composition of the event's own picture, the one
// after its puzzles' 0 to 8.
constexpr int kEventPuzzles = 9;

// The 3 x 4 world frame has the same proportions as 720 x 960, which keeps pixels square. The
// layouts stay empty here; MakePlan fills them in on the job it has just added.
PictureJob Puzzle(const std::string& path, Theme theme, int composition, uint64_t seed) {
    return {path, theme, composition, seed, 3, 4, View{0, 0, 3, 4}, true, 720, 960};
}

PictureJob Single(const std::string& path, Theme theme, int composition, uint64_t seed, int size) {
    return {path, theme, composition, seed, 3, 3, View{0, 0, 3, 3}, false, size, size};
}

// The files of the pictures from `first` on, as the contact sheet shows them: single pictures
// (previews, event pictures) first, then the puzzles in their preview size.
std::vector<std::string> PuzzleFiles(const std::vector<PictureJob>& jobs, size_t first) {
    // The range runs to the end of jobs, so call this before pictures of another group are added.
    std::vector<std::string> files;
    for (size_t i = first; i < jobs.size(); ++i)
        if (!jobs[i].twoSizes) files.push_back(jobs[i].path + ".jpg");
    for (size_t i = first; i < jobs.size(); ++i)
        if (jobs[i].twoSizes) files.push_back(jobs[i].path + "_480.jpg");
    return files;
}

// Picks the layouts of a puzzle: one family from easy to hard; every third late puzzle ends on a
// mixed layout for its hard difficulty.
class LayoutPicker {
public:
    explicit LayoutPicker(const std::vector<Layout>& layouts) {
        // The order matters: For gives the first four families to the early levels and picks the
        // later ones by index.
        for (const char* f :
             {"square", "circle", "rectv", "recth", "triangle", "hex", "rhomb", "para", "trap"})
            families.push_back(FamilyLayouts(layouts, f));
        for (const Layout& l : layouts)
            if (l.family == "mixed") mixes.push_back(l.name);
    }
    // Expects n >= 0. Numbers 0 to 7 run twice through the first four families, then all nine take
    // turns: 8 gives "trap", 9 gives "square" again.
    std::vector<std::string> For(int n) const {
        // The first levels stay with the simplest families.
        size_t f = n < 8 ? static_cast<size_t>(n % 4) : static_cast<size_t>(n % families.size());
        // A copy, so that swapping in a mixed layout below leaves the stored family unchanged.
        std::vector<std::string> d = families[f];
        // Needs at least three layouts in the family and at least one mixed layout, or the index
        // and the modulo fail. For n = 12 the family is "recth" and the hard layout is mix number
        // 4, wrapped to the number of mixes.
        if (n >= 12 && n % 3 == 0) d[2] = mixes[static_cast<size_t>(n / 3) % mixes.size()];
        return d;
    }

private:
    std::vector<std::vector<std::string>> families;
    std::vector<std::string> mixes;
};

Json PuzzleJson(const PlannedPuzzle& p, bool withBonus) {
    Json j = {{"id", p.id},
              {"uid", p.uid},
              {"difficulties", p.difficulties},
              {"preset", p.preset},
              {"for_lives", p.forLives}};
    // Only the bonus list carries this key; main line, pack and event puzzles are written without
    // it.
    if (withBonus) j["bonus_index"] = p.bonusIndex;
    return j;
}

Json PackJson(const PlannedPack& pack) {
    // Created as an array so that a pack without puzzles still gets a list.
    Json puzzles = Json::array();
    for (const PlannedPuzzle& p : pack.puzzles)
        puzzles.push_back(PuzzleJson(p, false));
    return {{"id", pack.id},     {"name", pack.name},   {"ads", pack.ads},
            {"paid", pack.paid}, {"price", pack.price}, {"puzzles", puzzles}};
}

// The position in kPacks becomes the pack id, counted from 1. Inserting a pack in the middle
// therefore changes the ids, uids, layouts and seeds of all packs after it.
struct PackSpec {
    const char* name;
    Theme theme;
    bool paid, ads;
    int price;
};

// Free, coin-priced, advert-unlocked, and packs whose price 0 stands for the default.
constexpr PackSpec kPacks[] = {
    {"Nature", Theme::Landscape, false, false, 0},
    {"Ocean", Theme::Ocean, true, false, 800},
    {"City", Theme::City, true, true, 3},
    {"Space", Theme::Space, true, false, 0},
    {"Flowers", Theme::Flowers, false, false, 0},
    {"Abstract", Theme::Abstract, true, true, 0},
    {"Mandalas", Theme::Mandala, true, false, 1500},
};

// The position in kEvents becomes the event number, from which puzzle ids and seeds are derived,
// so new events belong at the end if the existing ones are to keep theirs.
struct EventSpec {
    const char* date;
    int duration;
    const char* title;
    // Used both as the path of the drawn picture and as the image reference in events.json, so the
    // two cannot drift apart.
    const char* image;
    Theme theme;
    int reward;
};

// Past events, one running now (December 2026), one running through all of 2027, a future one.
constexpr EventSpec kEvents[] = {
    {"2025-10-01T00:00:00", 14, "Autumn Hills", "events/autumn_hills", Theme::Autumn, 300},
    {"2026-04-01T00:00:00", 10, "Spring Garden", "events/spring_garden", Theme::Spring, 400},
    {"2026-12-15T00:00:00", 30, "Winter Lights", "events/winter_lights", Theme::WinterLights, 500},
    {"2027-01-01T00:00:00", 365, "Year of Stars", "events/year_of_stars", Theme::Stars, 600},
    {"2028-06-01T00:00:00", 14, "Summer Balloons", "events/summer_balloons", Theme::Balloons, 500},
};

} // namespace

ContentPlan MakePlan(const std::vector<Layout>& layouts) {
    ContentPlan plan;
    LayoutPicker picker(layouts);

    plan.main = {0, "Main", false, false, 0, {}};
    for (int id = 1; id <= kMainPuzzles; ++id) {
        // The uid joins pack id and puzzle id, as in "pp0p1"; the main line is pack 0. Every
        // seventh puzzle (7, 14, ... 56) is marked for lives.
        PlannedPuzzle p{id, "pp0p" + std::to_string(id), picker.For(id - 1), "", id % 7 == 0, {}};
        // The opening puzzle has fixed layouts. This must come before the preset is taken, which
        // then becomes "square34".
        if (id == 1) p.difficulties = {"square22", "square34", "square45"};
        p.preset = p.difficulties[1];
        plan.main.puzzles.push_back(p);
        // The themes take turns; each time a theme comes back it shows another of its scenes.
        plan.pictures.push_back(Puzzle("sort/sort" + std::to_string(id),
                                       static_cast<Theme>((id - 1) % kPackThemes),
                                       ((id - 1) / kPackThemes * 5 + 2) % kCompositions, 1000 + id));
        // The job must carry the final difficulties, including the replacement for puzzle 1,
        // because the picture is checked against these layouts.
        plan.pictures.back().layouts = p.difficulties;
    }
    plan.groups.push_back({"main line", PuzzleFiles(plan.pictures, 0)});
    // Must equal the job path built above for id 1.
    plan.firstLevelPicture = "sort/sort1";

    int packId = 1;
    for (const PackSpec& spec : kPacks) {
        // PlannedPack takes ads before paid while PackSpec lists paid first; both are bools, so
        // the compiler would not notice a swap.
        PlannedPack pack{packId, spec.name, spec.ads, spec.paid, spec.price, {}};
        std::string lower = Kestrim::Pazzim::Models::ToLowerInvariant(spec.name);
        for (int id = 1; id <= kPackPuzzles; ++id) {
            // Each pack starts five steps further through the families, so packs open differently:
            // pack 1 starts at n = 6 ("rectv"), pack 3 at n = 16 ("para"). Puzzles 4 and 9 are
            // marked for lives.
            PlannedPuzzle p{id,
                            "pp" + std::to_string(packId) + "p" + std::to_string(id),
                            picker.For(id + packId * 5),
                            "",
                            id % 5 == 4,
                            {}};
            p.preset = p.difficulties[1];
            pack.puzzles.push_back(p);
            // Pack seeds are packId * 100000 plus the puzzle id, with 99 kept for the preview.
            // Seven packs end at 700099; an eighth would run into the event seeds from 800001 on.
            plan.pictures.push_back(Puzzle("collections/" + lower + "/" + lower + std::to_string(id),
                                           spec.theme, id - 1, uint64_t(packId) * 100000 + id));
            plan.pictures.back().layouts = p.difficulties;
        }
        // Taken before the preview is added, so that the group covers the twelve puzzles and the
        // preview.
        size_t first = plan.pictures.size() - kPackPuzzles;
        plan.pictures.push_back(
            Single("collectionpreviews/" + lower, spec.theme, 0, uint64_t(packId) * 100000 + 99, 480));
        plan.groups.push_back({lower, PuzzleFiles(plan.pictures, first)});
        plan.packs.push_back(pack);
        ++packId;
    }

    for (int id = 1; id <= kBonusPuzzles; ++id) {
        // Offered after main-line levels 5, 12, 19, ...; the early ones once more 30 levels later.
        int level = 5 + 7 * (id - 1);
        PlannedPuzzle p{id, "bonus" + std::to_string(id), picker.For(id * 2 + 9), "", id % 4 == 0, {level}};
        // Levels run from 5 to 54, and only 5, 12, 19 and 26 still fit within the 60 main puzzles
        // when 30 is added; the other bonus puzzles have a single level.
        if (level + 30 <= kMainPuzzles) p.bonusIndex.push_back(level + 30);
        p.preset = p.difficulties[1];
        plan.bonus.push_back(p);
        plan.pictures.push_back(Puzzle("collections/bonus/bonus" + std::to_string(id),
                                       static_cast<Theme>((id + 3) % kPackThemes), (id * 7) % kCompositions,
                                       900000 + id));
        plan.pictures.back().layouts = p.difficulties;
    }
    // Bonus puzzles have no preview picture, so the last kBonusPuzzles jobs are exactly this
    // group.
    plan.groups.push_back({"bonus", PuzzleFiles(plan.pictures, plan.pictures.size() - kBonusPuzzles)});

    int eventNumber = 0;
    for (const EventSpec& spec : kEvents) {
        ++eventNumber;
        PlannedEvent event{spec.date, spec.title, spec.image, spec.duration, spec.reward, {}};
        uint64_t seed = 800000 + eventNumber;
        size_t first = plan.pictures.size();
        plan.pictures.push_back(Single(spec.image, spec.theme, kEventPuzzles, seed, 960));
        // The event's puzzles are scenes of the event's own theme, each its own composition.
        for (int i = 0; i < kEventPuzzles; ++i) {
            // The first event gets 1101 to 1109. Event pictures share the "sort/sort" path with
            // the main line, so these ids must stay clear of its 1 to 60.
            int id = 1000 + eventNumber * 100 + i + 1;
            // Only the middle layout is used, as the sole difficulty and as the preset, so a mixed
            // hard layout never reaches an event.
            std::vector<std::string> d = picker.For(i + eventNumber);
            PlannedPuzzle p{
                id, "event_" + std::string(spec.date) + "_" + std::to_string(id), {d[1]}, d[1], false, {}};
            event.puzzles.push_back(p);
            plan.pictures.push_back(Puzzle("sort/sort" + std::to_string(id), spec.theme, i, seed * 10 + i));
            plan.pictures.back().layouts = p.difficulties;
        }
        plan.groups.push_back(
            {Kestrim::Pazzim::Models::ToLowerInvariant(spec.title), PuzzleFiles(plan.pictures, first)});
        plan.events.push_back(event);
    }
    return plan;
}

namespace {

Json Achievements() {
    struct Spec {
        int type;
        const char* key;
        // Paired by index, one entry per grade: the first achievement pays 50 at 5 puzzles, 100 at
        // 15 and so on.
        std::array<int, 5> required, reward;
        int category;
    };
    const Spec specs[] = {
        {1, "key_achievement_complete_puzzles", {5, 15, 40, 100, 250}, {50, 100, 200, 400, 800}, 0},
        {2, "key_achievement_collect_stars", {10, 30, 75, 150, 300}, {50, 100, 200, 400, 800}, 0},
        {3, "key_achievement_buy_packs", {1, 2, 3, 4, 5}, {100, 150, 200, 300, 500}, 2},
        {4, "key_achievement_complete_events", {1, 2, 3, 4, 5}, {150, 250, 400, 600, 1000}, 0},
        {5, "key_achievement_daily_streak", {2, 3, 5, 7, 14}, {60, 100, 200, 350, 700}, 0},
    };
    Json list = Json::array();
    for (const Spec& s : specs) {
        Json grades = Json::array();
        for (size_t g = 0; g < 5; ++g)
            grades.push_back({{"required", s.required[g]}, {"reward", s.reward[g]}});
        // The type doubles as the id, so each type may appear only once in the table.
        list.push_back({{"id", s.type},
                        {"achievementType", s.type},
                        {"key", s.key},
                        {"key_title", std::string(s.key) + "_title"},
                        {"grades", grades},
                        {"categoryId", s.category},
                        {"difficulty", 1}});
    }
    return {{"achievements", list}};
}

// Quests have one target and one reward instead of grades. The table lists required before reward:
// the first asks for 3 and pays 60.
Json Quests() {
    struct Spec {
        int type;
        const char* key;
        int required, reward, category;
    };
    const Spec specs[] = {
        {1, "key_quest_complete_puzzles", 3, 60, 0},
        {2, "key_quest_time_spent", 10, 50, 0},
        {3, "key_quest_use_hints", 2, 40, 0},
        {4, "key_quest_buy_packs", 1, 100, 2},
    };
    Json list = Json::array();
    for (const Spec& s : specs)
        list.push_back({{"id", s.type},
                        {"questType", s.type},
                        {"key", s.key},
                        {"categoryId", s.category},
                        {"difficulty", 1},
                        {"reward", s.reward},
                        {"required", s.required}});
    return {{"quests", list}};
}

} // namespace

// Pack, bonus and event documents come from the plan, while achievements and quests come from the
// fixed tables above and do not depend on it.
void WriteDocuments(const ContentPlan& plan, const std::filesystem::path& dataDir) {
    std::filesystem::path dir = dataDir / "Resources" / "Data";
    WriteJson(dir / "data.json",
              {{"content_build", "quiltra-content-1"}, {"puzzle_packs", {PackJson(plan.main)}}});
    Json packs = Json::array();
    for (const PlannedPack& p : plan.packs)
        packs.push_back(PackJson(p));
    WriteJson(dir / "collections.json", {{"content_build", "quiltra-content-1"}, {"puzzle_packs", packs}});
    Json bonus = Json::array();
    for (const PlannedPuzzle& p : plan.bonus)
        bonus.push_back(PuzzleJson(p, true));
    WriteJson(dir / "bonuslist.json", {{"puzzles", bonus}});
    Json events = Json::array();
    for (const PlannedEvent& e : plan.events) {
        Json puzzles = Json::array();
        for (const PlannedPuzzle& p : e.puzzles)
            puzzles.push_back(PuzzleJson(p, false));
        events.push_back({{"date", e.date},
                          {"duration", e.duration},
                          {"title", e.title},
                          {"image", e.image},
                          {"reward", e.reward},
                          {"puzzles", puzzles}});
    }
    WriteJson(dir / "events.json", {{"events", events}});
    WriteJson(dir / "achievements.json", Achievements());
    WriteJson(dir / "quests.json", Quests());
}

} // namespace Quiltra::Gen
