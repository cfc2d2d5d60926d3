#include "gameplay/GameplayServices.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

#include <nlohmann/json.hpp>

namespace Kestrim::Pazzim::Gameplay {

std::vector<std::string> GameplayServices::Layouts() {
    if (LayoutNames) return LayoutNames();
    std::vector<std::string> names;
    if (auto doc = Engine::Resources::LoadJson("Gameplay/fields"); doc && doc->is_object() && doc->contains("gameplayFields"))
        for (const auto& n : (*doc)["gameplayFields"])
            if (n.is_string()) names.push_back(n.get<std::string>());
    return names;
}

void GameplayServices::Effect(const std::string& name) {
    if (PlayEffect) PlayEffect(name);
}

void GameplayServices::Event(const std::string& name, const std::map<std::string, std::string>& parameters) {
    if (SendEvent) {
        SendEvent(name, parameters);
        return;
    }
    std::string line = "analytics: " + name;
    for (const auto& [k, v] : parameters) line += " " + k + "=" + v;
    Engine::Debug::Log(line);
}

} // namespace Kestrim::Pazzim::Gameplay
