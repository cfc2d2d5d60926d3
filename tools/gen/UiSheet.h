#pragma once
// The "ui" sprite sheet of the "ui_shared" archive: panels, buttons per colour, cells, badges,
// stars, hearts, coin, lock, progress bar, spinner, tutorial hand, dimming background, top-bar
// plate, carousel dots and backdrops, anti-aliased at twice the size they are used at, with the
// 9-slice borders of the resizable ones (docs/ui-kit.md lists them).

#include "Canvas.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace Quiltra::Gen {

struct UiSprite {
    std::string name;
    Canvas picture;            // its own texels, world units = texels, y up
    std::array<int, 4> border; // 9-slice border in texels: left, bottom, right, top (0: none)
};

struct UiSheet {
    Canvas texture;
    struct Placed {
        std::string name;
        int x, y, w, h; // texels, y from the top row
        std::array<int, 4> border;
    };
    std::vector<Placed> sprites;
};

std::vector<UiSprite> DrawUiSprites();
UiSheet PackUiSheet(std::vector<UiSprite> sprites);
// Writes bundles/ui_shared/Sprites/ui.png and ui.json below the data folder.
void WriteUiSheet(const UiSheet& sheet, const std::filesystem::path& dataDir);

} // namespace Quiltra::Gen
