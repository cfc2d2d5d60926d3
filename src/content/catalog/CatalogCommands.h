#pragma once
// Automation driver commands that show and drive the catalog and the shop in the running program.
// When start-up has not brought the catalog and shop managers up, the first command does: over
// the player's stored files, as start-up would.
//   {"cmd":"catalog"}  reloads the catalog documents; answers {"contentBuild", "packs": [{"id",
//       "name", "puzzles", "free", "ads", "price", "owned", "watched"}], "bonus": [uid],
//       "events": [title], "currentEvent": title or null, "coins"}.
//   {"cmd":"buy_pack","pack":id}  the coin unlock: {"bought", "owned", "coins"}.
//   {"cmd":"pack_advert","pack":id}  one watched advert for a pack: {"unlocked", "watched",
//       "needed", "owned"}.
//   {"cmd":"coins","set":n}  the coin balance, set first when "set" is given: {"coins"}.
namespace Kestrim::Pazzim::Data {

void RegisterCatalogCommands();

} // namespace Kestrim::Pazzim::Data
