#pragma once
// Reads a tournament record as the service sends it (a JSON object) into a Tournament: members by
// name, null members and null list entries skipped, each user's id set from its key in "users".
#include "player/models/ItemModels.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace Tamrook::Tournaments {

// nullopt, with the reason in `error`, when a member has the wrong type.
std::optional<Kestrim::Pazzim::Models::Tournament> ReadTournament(const nlohmann::ordered_json& data,
                                                                  std::string& error);

} // namespace Tamrook::Tournaments
