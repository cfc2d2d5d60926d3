#pragma once
// The coin flight: 5 to 10 coin images fly one after another from a point to the top bar's coin
// counter, and a callback reports once when the last one has arrived, so that the caller credits
// the coins only then. One instance, surviving scene loads; template values "coinIcon" and
// "coinIconIpad" (the counter's icon on phone and on tablet). Callers that must not lose their
// callback when no instance exists use Fly.
#include "common/models/IPriceInfo.h"
#include "common/utils/SingletonBehaviour.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <vector>

namespace Kestrim::Pazzim::UI::Widgets {

class FlyingCurrency : public Utils::SingletonBehaviour<FlyingCurrency> {
public:
    using CurrencyType = Pazzim::Models::GameCurrencyType;

    static constexpr const char* CoinTemplate = "Items/FlyingCoin";
    static constexpr const char* CoinName = "FlyingCoin";
    static constexpr const char* ArrivalSound = "coin_clink";
    static constexpr int MinCoins = 5, MaxCoins = 10;
    static constexpr float FlySeconds = 0.75f;     // each coin's way to the counter
    static constexpr float SqueezeSeconds = 0.25f; // x scale to SqueezedScaleX and back, each half
    static constexpr float SqueezedScaleX = 0.005f;
    static constexpr float LaunchSeconds = 0.25f; // between the first and the last launch, spread evenly

    Engine::Ref<Engine::GameObject> coinIcon, coinIconIpad;

    // How many coin objects a flight for `quantity` shows: quantity kept within 5 to 10.
    static int CoinCount(int quantity);

    // Places the coins under `parent` at `startPos` (world units) and flies them on the shared
    // routine runner (on this object when there is none). `callback` runs once, when the last coin
    // has arrived, or once every coin is gone (its parent destroyed) so that no payout hangs on a
    // closed view. Coins of another currency than Coins stay where they start and never report.
    void SpawnFlyingCurrency(CurrencyType type, Engine::Vector2 startPos, Engine::GameObject* parent,
                             int quantity, std::function<void()> callback);
    // SpawnFlyingCurrency on the instance; without one the callback runs at once.
    static void Fly(CurrencyType type, Engine::Vector2 startPos, Engine::GameObject* parent, int quantity,
                    std::function<void()> callback);

    int FlightsInAir() const;               // flights whose callback has not run yet
    Engine::GameObject* TargetIcon() const; // the counter's icon of this device kind

    void Deserialize(Engine::TemplateReader& reader) override;

    struct Flight; // one flight's coins and state, owned by its routine

private:
    std::vector<std::weak_ptr<Flight>> flights_;
};

} // namespace Kestrim::Pazzim::UI::Widgets
