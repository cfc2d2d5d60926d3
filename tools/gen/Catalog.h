#pragma once
// The game's content plan: the main line, the packs, the bonus puzzles and the events with the
// picture each one shows, and the built-in documents written from it.

#include "JsonFiles.h"
#include "Layouts.h"
#include "Scenes.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Quiltra::Gen {

// One picture to draw: the part `view` of a scene of `frameW` x `frameH` world units.
struct PictureJob {
    std::string path; // below the content folder, without size suffix and extension
    Theme theme;
    int composition; // which of the theme's scenes (subject, viewpoint, arrangement)
    uint64_t seed;
    double frameW, frameH;
    View view;
    bool twoSizes;     // puzzle pictures: path + "_960.jpg" (720 x 960) and "_480.jpg" (360 x 480)
    int width, height; // single pictures (pack previews, event pictures): path + ".jpg"
    // Puzzle pictures: the layouts the catalog plays the picture on (three difficulties, or an
    // event puzzle's one); the picture must pass the content check on each.
    std::vector<std::string> layouts = {};
};

struct PlannedPuzzle {
    int id;
    std::string uid;
    std::vector<std::string> difficulties;
    std::string preset;
    bool forLives = false;
    std::vector<int> bonusIndex;
};

struct PlannedPack {
    int id;
    std::string name;
    bool ads = false, paid = false;
    int price = 0;
    std::vector<PlannedPuzzle> puzzles;
};

struct PlannedEvent {
    std::string date, title, image;
    int duration, reward;
    std::vector<PlannedPuzzle> puzzles;
};

// Pictures shown together on the contact sheet: one pack, the main line, the bonus puzzles or one
// event. Files are below the content folder, with their extension.
struct PictureGroup {
    std::string title;
    std::vector<std::string> files;
};

struct ContentPlan {
    PlannedPack main;
    std::vector<PlannedPack> packs;
    std::vector<PlannedPuzzle> bonus;
    std::vector<PlannedEvent> events;
    std::vector<PictureJob> pictures;
    std::vector<PictureGroup> groups;
    std::string firstLevelPicture; // the job path whose full-size picture ships in "firstlevel"
};

ContentPlan MakePlan(const std::vector<Layout>& layouts);

// Resources/Data/{data,collections,bonuslist,events,achievements,quests}.json
void WriteDocuments(const ContentPlan& plan, const std::filesystem::path& dataDir);

} // namespace Quiltra::Gen
