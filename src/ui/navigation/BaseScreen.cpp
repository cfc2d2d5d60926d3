/*
 * Matches a screen against the states it serves and reads those from its template.
 */
#include "ui/navigation/BaseScreen.h"

#include "engine/resources/Template.h"
#include "ui/navigation/NavigationPrefabData.h"

#include <algorithm>

namespace Kestrim::Pazzim::UI {

bool BaseScreen::CheckState(MainScreensStates state) const {
    return std::find(states.begin(), states.end(), state) != states.end();
}

void BaseScreen::Deserialize(Engine::TemplateReader& reader) {
    isCached = reader.Bool("isCached", isCached);
    std::string error;
    // A template without "states" passes JSON null here; any parse error is reported with the
    // object's path.
    states = ReadScreenStates(reader.Has("states") ? reader.values().at("states") : nlohmann::json(), &error);
    if (!error.empty()) reader.Error("'states' of '" + reader.self()->path() + "': " + error);
}

} // namespace Kestrim::Pazzim::UI
