#pragma once
// What the UI harness, the tour and popup tests need beyond the UI root for popups that show
// puzzles: the catalog manager over the stored files (with the inventory) and the image loader,
// each made only when start-up has not made it; and a puzzle of the catalog by its uid.
#include "content/catalog/PuzzlesManager.h"

#include <string>

namespace Kestrim::Pazzim::UI::Harness {

Core::Managers::PuzzlesManager& EnsureCatalog();
void EnsureImageLoader();
// A main-line, pack or bonus puzzle of the catalog by uid ("pp0p0", "bonus3"); null when none has it.
Core::Managers::PuzzlesManager::PuzzlePtr FindPuzzle(const std::string& uid);

} // namespace Kestrim::Pazzim::UI::Harness
