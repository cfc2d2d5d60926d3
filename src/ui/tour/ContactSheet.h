#pragma once
// The tour's contact sheet: every screenshot at half size in a grid, its name beneath it, under a
// heading, on the backdrop colour, written as one PNG.
#include <string>
#include <vector>

namespace Kestrim::Pazzim::UI {

struct TourShot {
    std::string name; // the label under it
    std::string file; // a PNG
};

// False (logged) when no screenshot can be read or the sheet cannot be written.
bool WriteContactSheet(const std::vector<TourShot>& shots, const std::string& heading,
                       const std::string& file);

} // namespace Kestrim::Pazzim::UI
