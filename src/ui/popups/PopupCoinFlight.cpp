/*
 * Sends the coins into the view two levels above the popup, settling for its direct parent when
 * there is no grandparent, and starts the flight at the popup itself when no start object is
 * given.
 */
#include "ui/popups/PopupCoinFlight.h"

#include "ui/widgets/coins/FlyingCurrency.h"

namespace Kestrim::Pazzim::UI::Popups {

void FlyCoins(const Engine::GameObject& popup, const Engine::GameObject* from,
              std::function<void()> arrived) {
    Engine::GameObject* holder = popup.parent();
    Engine::GameObject* parent = holder && holder->parent() ? holder->parent() : holder;
    const Engine::GameObject* start = from ? from : &popup;
    Widgets::FlyingCurrency::Fly(Models::GameCurrencyType::Coins,
                                 Engine::Vector2(start->transform().position()), parent, PayoutCoins,
                                 std::move(arrived));
}

} // namespace Kestrim::Pazzim::UI::Popups
