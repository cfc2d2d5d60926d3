// quiltra-gen: writes the game's generated content. Everything is seeded, so two runs give the
// same files.
//   quiltra-gen --data DIR --content DIR [--sheets DIR] [--jobs N] [--stamp FILE]

#include "Atlas.h"
#include "Catalog.h"
#include "LayoutFiles.h"
#include "Pictures.h"
#include "Sheets.h"
#include "Sounds.h"
#include "Strings.h"
#include "UiSheet.h"

#include <cstring>
#include <iostream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace Quiltra::Gen;

namespace {

int Usage() {
    std::cerr << "usage: quiltra-gen --data DIR --content DIR [--sheets DIR] [--jobs N] [--stamp FILE]\n";
    // Exit code 2 marks a bad command line; 1 is kept for a generator step that throws.
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    fs::path data, content, sheets, stamp;
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    // Options are read in pairs, so a last option without its value never enters the loop.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string opt = argv[i], value = argv[i + 1];
        if (opt == "--data")
            data = value;
        else if (opt == "--content")
            content = value;
        else if (opt == "--sheets")
            sheets = value;
        else if (opt == "--stamp")
            stamp = value;
        else if (opt == "--jobs")
            jobs = static_cast<unsigned>(std::max(1, std::atoi(value.c_str())));
        else
            return Usage();
    }
    // argc counts the program name, so whole pairs make it odd: "--data d --content c" gives 5. An
    // even count means an option lacks its value.
    if (argc % 2 == 0 || data.empty() || content.empty()) return Usage();
    try {
        std::vector<Layout> layouts = AllLayouts();
        Atlas atlas = BuildAtlas();
        WriteAtlas(atlas, data);
        WriteLayouts(layouts, data);
        WriteStartMasks(layouts, data);
        // The plan built from the layouts drives the documents, strings, pictures and contact
        // sheet, so all four agree.
        ContentPlan plan = MakePlan(layouts);
        WriteDocuments(plan, data);
        WriteStrings(plan, data);
        WriteSounds(data);
        WriteUiSheet(PackUiSheet(DrawUiSprites()), data);
        WritePictures(plan, content, data, jobs);
        if (!sheets.empty()) {
            WriteLayoutSheet(layouts, sheets / "layouts.png");
            WriteContactSheet(plan, content, sheets / "pictures.png");
        }
        // Written last: an exception above skips it, so a run that fails leaves no new stamp.
        if (!stamp.empty()) WriteText(stamp, "generated\n");
    } catch (const std::exception& e) {
        std::cerr << "quiltra-gen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
