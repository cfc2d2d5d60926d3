#pragma once
// The coin flight of a popup that pays out coins: coins fly from a point of the popup (a reward
// label, a row's coin icon) into the popup's grandparent view, the main canvas, to the top bar's
// counter. `arrived` runs once the coins are there, also when the popup was closed meanwhile.
#include "engine/core/GameObject.h"

#include <functional>

namespace Kestrim::Pazzim::UI::Popups {

inline constexpr int PayoutCoins = 5; // the coins every payout of these popups flies

void FlyCoins(const Engine::GameObject& popup, const Engine::GameObject* from, std::function<void()> arrived);

} // namespace Kestrim::Pazzim::UI::Popups
