/*
 * Gives the harness a puzzle catalog and an image loader on demand, reusing the instances that
 * exist.
 */
#include "ui/harness/HarnessContent.h"

#include "content/images/ImageLoader.h"
#include "engine/core/GameObject.h"
#include "player/models/InventoryModel.h"

namespace Kestrim::Pazzim::UI::Harness {
using Core::Managers::PuzzlesManager;

PuzzlesManager& EnsureCatalog() {
    if (PuzzlesManager* catalog = PuzzlesManager::instance()) return *catalog;
    auto* catalog = Engine::GameObject::Create("PuzzlesManager")->AddComponent<PuzzlesManager>();
    auto inventory = std::make_shared<Core::Models::InventoryModel>();
    inventory->Load();
    // The inventory is loaded and assigned first, so the catalog already has it during Initialize
    // and LoadPuzzleDataSync.
    catalog->inventory = inventory;
    catalog->Initialize();
    catalog->LoadPuzzleDataSync();
    return *catalog;
}

void EnsureImageLoader() {
    if (!Core::Managers::ImageLoader::instance())
        Engine::GameObject::Create("ImageLoader")->AddComponent<Core::Managers::ImageLoader>();
}

// Creates the catalog if there is none. GetAllPuzzles is searched before BonusLevels, so its
// puzzle wins if both hold the uid.
PuzzlesManager::PuzzlePtr FindPuzzle(const std::string& uid) {
    const PuzzlesManager& catalog = EnsureCatalog();
    for (const auto& puzzle : catalog.GetAllPuzzles())
        if (puzzle->uid == uid) return puzzle;
    for (const auto& puzzle : catalog.BonusLevels())
        if (puzzle->uid == uid) return puzzle;
    return nullptr;
}

} // namespace Kestrim::Pazzim::UI::Harness
