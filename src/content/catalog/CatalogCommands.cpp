/*
 * Registers four driver commands over the puzzle catalog and the coin balance. Every handler
 * starts with Managers, which returns the live catalog and shop or creates what is absent, so a
 * command does not depend on start-up having made them. The two pack commands share
 * RegisterPackCommand, which finds the pack and wraps the answer, leaving each only its own
 * action. Answers are JSON read from the managers after the action has run.
 */
#include "content/catalog/CatalogCommands.h"

#include "common/Constants.h"
#include "content/catalog/PuzzlesManager.h"
#include "engine/core/GameObject.h"
#include "engine/driver/Driver.h"
#include "engine/prefs/PlayerPrefs.h"
#include "player/economy/GameShopManager.h"
#include "player/models/InventoryModel.h"
#include "player/models/UserModel.h"

#include <cstdint>

namespace Kestrim::Pazzim::Data {
namespace {
using Core::Managers::GameShopManager;
using Core::Managers::PuzzlesManager;
using Engine::Driver::Outcome;
using nlohmann::json;

// The two managers, brought up over the stored files when start-up has not made them; `loaded`
// tells whether the catalog documents were read just now.
std::pair<PuzzlesManager*, GameShopManager*> Managers(bool* loaded = nullptr) {
    // Each gap is filled on its own, so a shop that exists but has no user or inventory is
    // completed, not replaced. Callers can therefore use shop->user without a null check.
    GameShopManager* shop = GameShopManager::instance();
    if (!shop) shop = Engine::GameObject::Create("GameShopManager")->AddComponent<GameShopManager>();
    if (!shop->user) shop->user = std::make_shared<Core::Models::UserModel>();
    if (!shop->inventory) {
        auto inventory = std::make_shared<Core::Models::InventoryModel>();
        inventory->Load();
        shop->inventory = inventory;
        shop->Initialize();
    }
    // The shop is settled before this point because a new catalog is given the shop's inventory,
    // so both managers refer to the same one. A catalog that already exists is returned untouched.
    PuzzlesManager* catalog = PuzzlesManager::instance();
    if (!catalog) {
        catalog = Engine::GameObject::Create("PuzzlesManager")->AddComponent<PuzzlesManager>();
        catalog->Initialize();
        catalog->inventory = shop->inventory;
        catalog->LoadPuzzleDataSync();
        // Written only when a load happened, so the caller must start its flag at false.
        if (loaded) *loaded = true;
    }
    return {catalog, shop};
}

PuzzlesManager::PackPtr FindPack(const PuzzlesManager& catalog, const json& request) {
    // A request without "pack" looks for id -1. The first pack with the id wins, and no match
    // gives null.
    const int id = request.value("pack", -1);
    for (const auto& pack : catalog.PuzzlesPacks())
        if (pack->ID() == id) return pack;
    return nullptr;
}

json Describe(const PuzzlesManager& catalog, const GameShopManager& shop) {
    json packs = json::array(), bonus = json::array(), events = json::array();
    for (const auto& p : catalog.PuzzlesPacks())
        packs.push_back({{"id", p->ID()},
                         {"name", p->name},
                         {"puzzles", p->puzzles.size()},
                         {"free", p->IsFree},
                         {"ads", p->ForAds},
                         {"price", p->Price},
                         {"owned", p->IsPurchased()},
                         {"watched", p->AdsCounter()}});
    for (const auto& p : catalog.BonusLevels())
        bonus.push_back(p->uid);
    for (const auto& e : catalog.Events().events)
        events.push_back(e.title);
    // With no current event the answer still has the "currentEvent" key, holding a JSON null.
    auto current = catalog.GetCurrentEvent();
    return {{"contentBuild", Engine::PlayerPrefs::GetString(Constants::ContentBuild)},
            {"packs", packs},
            {"bonus", bonus},
            {"events", events},
            {"currentEvent", current ? json(current->title) : json()},
            {"coins", shop.user->Coins()}};
}

// A command that needs one pack of the catalog; `act` answers for it.
template <class Act> void RegisterPackCommand(const char* name, Act act) {
    // The outer function returns the handler that serves the request. Both capture act by value,
    // because they are used after RegisterPackCommand has returned and its parameter is gone.
    Engine::Driver::RegisterCommand(name, [act](const json&) {
        return [act](const json& request, int) {
            auto [catalog, shop] = Managers();
            auto pack = FindPack(*catalog, request);
            // Echoes what was asked for: an unknown 99 gives "no pack 99", and a missing key gives
            // "no pack null".
            if (!pack) return Outcome::Fail("notFound", "no pack " + request.value("pack", json()).dump());
            return Outcome::Done(act(*shop, *pack));
        };
    });
}

} // namespace

void RegisterCatalogCommands() {
    Engine::Driver::RegisterCommand("catalog", [](const json&) {
        return [](const json&, int) {
            bool loaded = false;
            auto [catalog, shop] = Managers(&loaded);
            // A catalog made just now has already read its documents, so only an existing one is
            // loaded again; either way the description follows exactly one load.
            if (!loaded) catalog->LoadPuzzleDataSync();
            return Outcome::Done(Describe(*catalog, *shop));
        };
    });
    RegisterPackCommand("buy_pack", [](GameShopManager& shop, Models::PuzzlesPackItemModel& pack) {
        // Runs before the answer is put together, so "owned" and "coins" show the state after the
        // attempt. A purchase that did not happen is still a Done outcome, with "bought" false.
        const bool bought = shop.BuyPackForCoins(pack);
        return json{{"bought", bought}, {"owned", pack.IsPurchased()}, {"coins", shop.user->Coins()}};
    });
    RegisterPackCommand("pack_advert", [](GameShopManager& shop, Models::PuzzlesPackItemModel& pack) {
        const bool unlocked = shop.AddPackAdvert(pack);
        return json{{"unlocked", unlocked},
                    {"watched", pack.AdsCounter()},
                    {"needed", Models::GamePriceListSettings::PackAdsNeeded(pack)},
                    {"owned", pack.IsPurchased()}};
    });
    Engine::Driver::RegisterCommand("coins", [](const json&) {
        return [](const json& request, int) {
            // Only the shop is used here, but Managers also creates and loads the catalog if there
            // is none.
            auto shop = Managers().second;
            if (request.contains("set")) {
                const json& set = request["set"];
                if (!set.is_number_integer() || set.get<int64_t>() != set.get<int>())
                    return Outcome::Fail("badArguments", "\"set\" must be a 32-bit integer");
                shop->user->SetCoins(set.get<int>());
            }
            // Reads the balance back from the user, so after a "set" the answer shows what the
            // model holds, not the number sent.
            return Outcome::Done({{"coins", shop->user->Coins()}});
        };
    });
}

} // namespace Kestrim::Pazzim::Data
