/*
 * Sends each request to a replacement function when one is set and to the game's own service
 * otherwise. The replacements are static and looked up at every call, so setting or clearing one
 * takes effect at the next request, for all callers.
 */
#include "gameplay/GameplayServices.h"

#include "common/sound/SoundManager.h"
#include "engine/resources/Resources.h"
#include "services/analytics/AnalyticsUtil.h"

#include <nlohmann/json.hpp>

namespace Kestrim::Pazzim::Gameplay {

std::vector<std::string> GameplayServices::Layouts() {
    if (LayoutNames) return LayoutNames();
    std::vector<std::string> names;
    // No document, one that is not an object or one without the key gives an empty list; entries
    // that are not strings are passed over.
    if (auto doc = Engine::Resources::LoadJson("Gameplay/fields");
        doc && doc->is_object() && doc->contains("gameplayFields"))
        for (const auto& n : (*doc)["gameplayFields"])
            if (n.is_string()) names.push_back(n.get<std::string>());
    return names;
}

// With neither a replacement nor a sound manager the effect is dropped silently.
void GameplayServices::Effect(const std::string& name) {
    if (PlayEffect)
        PlayEffect(name);
    else if (auto* sound = Sound::Managers::SoundManager::instance())
        sound->PlaySFX(name);
}

void GameplayServices::Event(const std::string& name, const std::map<std::string, std::string>& parameters) {
    if (SendEvent) {
        SendEvent(name, parameters);
        return;
    }
    // Starts as an object, so an event without parameters passes an empty object and not a null
    // value.
    Tamrook::Analytics::Parameters values = Tamrook::Analytics::Parameters::object();
    for (const auto& [k, v] : parameters)
        values[k] = v;
    Tamrook::Analytics::AnalyticsUtil::SendEvent(name, values);
}

} // namespace Kestrim::Pazzim::Gameplay
