#pragma once
// The base of every screen controller (gameplay, packs, loading): the states it serves, whether
// it is kept when left, and the four hooks the navigation and start-up call. Template values:
// "isCached" (bool), "states" (state names or numbers).
#include "engine/core/Behaviour.h"
#include "ui/navigation/MainScreensStates.h"

#include <vector>

namespace Kestrim::Pazzim::UI {

class BaseScreen : public Engine::Behaviour {
public:
    bool isCached = false;                 // kept (deactivated) when left; otherwise destroyed
    std::vector<MainScreensStates> states; // the states this screen serves
    MainScreensStates currentState = MainScreensStates::EmptyState; // the state it was last shown under

    virtual void HideScreen() {}
    virtual void ShowScreen() {}
    virtual void UpdateLocalization() {} // the language changed (the settings popup)
    virtual void OnPause(bool /*pause*/) {}
    // The cheats popup closed after a cheat was used while this screen was shown (the packs screen
    // refreshes its lists).
    virtual void UpdateFromCheats() {}

    bool CheckState(MainScreensStates state) const; // false for a screen without states
    Engine::RectTransform& rtransform() { return transform(); }
    bool IsCached() const { return isCached; }

    void Deserialize(Engine::TemplateReader& reader) override;
};

} // namespace Kestrim::Pazzim::UI
