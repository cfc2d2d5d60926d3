#pragma once
// The achievement grade icons of the in-game banners: five medals, one per grade (bronze, silver,
// gold, emerald, ruby), each with as many small pips as its grade number so that the grade never
// rests on colour alone. Written as the sheet Resources/Sprites/grades (sprites grade_0 ... grade_4).

#include <filesystem>

namespace Quiltra::Gen {

inline constexpr int kGradeMedalCount = 5;
void WriteGradeMedals(const std::filesystem::path& dataDir);

} // namespace Quiltra::Gen
