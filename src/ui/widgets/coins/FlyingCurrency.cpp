/*
 * Runs each coin flight as a coroutine over one shared Flight record. SpawnFlyingCurrency fills
 * the record and moves its strong reference into the routine; flights_ keeps weak ones, so a
 * flight counts as in the air until its record is freed. RunFlight launches the coins one after
 * another, then waits until the last coin's tween sets arrived or no coin object is left, and only
 * then calls the callback.
 */
#include "ui/widgets/coins/FlyingCurrency.h"

#include "common/MainFlags.h"
#include "common/sound/SoundManager.h"
#include "common/utils/CoroutineManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"

#include <algorithm>

namespace Kestrim::Pazzim::UI::Widgets {

struct FlyingCurrency::Flight {
    CurrencyType type = CurrencyType::Coins;
    Engine::Vector2 start;
    Engine::Ref<Engine::GameObject> parent, icon;
    int count = 0;
    std::function<void()> callback;
    Engine::TemplatePtr coin;
    std::vector<Engine::Ref<Engine::GameObject>> coins;
    // Set only by the tween of the coin with index count - 1.
    bool arrived = false;

    // True for an empty list too: when the parent is gone before the first launch, RunFlight has
    // no coin to wait for and must still finish.
    bool AllCoinsGone() const {
        return std::none_of(coins.begin(), coins.end(), [](const auto& c) { return static_cast<bool>(c); });
    }
};

namespace {
using Flight = FlyingCurrency::Flight;

// Falls back on a bare object when the template is missing or yields nothing, so the flight and
// its callback work without the art.
Engine::GameObject* MakeCoin(const Flight& flight, Engine::GameObject* parent) {
    Engine::GameObject* coin = flight.coin ? flight.coin->Instantiate(parent) : nullptr;
    if (!coin) coin = Engine::GameObject::Create(FlyingCurrency::CoinName, parent);
    coin->SetName(FlyingCurrency::CoinName);
    coin->SetActive(true);
    return coin;
}

void PlayArrival() {
    if (auto* sound = Sound::Managers::SoundManager::instance()) sound->PlaySFX(FlyingCurrency::ArrivalSound);
}

// One coin: placed at the start, then (coins only) moved to the counter while it turns once
// about its vertical axis; it disappears where it lands.
void Launch(const std::shared_ptr<Flight>& flight, int index) {
    Engine::GameObject* parent = flight->parent.get();
    Engine::GameObject* coin = MakeCoin(*flight, parent);
    if (const Engine::GameObject* icon = flight->icon.get()) {
        const Engine::Rect rect = icon->transform().rect();
        coin->transform().sizeDelta = {rect.width, rect.height};
    }
    coin->transform().SetPosition({flight->start.x, flight->start.y, 0});
    flight->coins.emplace_back(coin);
    if (flight->type != FlyingCurrency::CurrencyType::Coins) return;

    // The move runs in the parent's local space, so the icon's world position is converted first.
    // Without an icon the target is the start point: the coin turns on the spot and still lands
    // after FlySeconds.
    const Engine::GameObject* icon = flight->icon.get();
    const Engine::Vector2 targetWorld = icon ? Engine::Vector2(icon->transform().position()) : flight->start;
    const Engine::Vector2 target = parent->transform().InverseTransformPoint(targetWorld);
    const bool last = index == flight->count - 1;
    // Weak, so that the tweens do not prolong the flight's life, which FlightsInAir measures.
    std::weak_ptr<Flight> weak = flight;
    Engine::Tweens::DOLocalMove(coin, {target.x, target.y, 0}, FlyingCurrency::FlySeconds)
        .OnComplete([coin, last, weak] {
            Engine::Object::Destroy(coin);
            PlayArrival();
            if (auto f = weak.lock(); f && last) f->arrived = true;
        });
    // Out and back take 2 x 0.25 = 0.5 s, which fits into the 0.75 s move that ends with the
    // coin's destruction.
    Engine::Tweens::DOScaleX(coin, FlyingCurrency::SqueezedScaleX, FlyingCurrency::SqueezeSeconds)
        .OnComplete([coin] { Engine::Tweens::DOScaleX(coin, 1, FlyingCurrency::SqueezeSeconds); });
}

// Free of the instance: the flight runs on the shared runner and may outlive it.
Engine::Routine RunFlight(std::shared_ptr<Flight> flight) {
    flight->coin = Engine::Resources::LoadTemplate(FlyingCurrency::CoinTemplate);
    // CoinCount gives at least 5, so this never divides by zero. Five coins get a gap of 0.05 s
    // and start at 0, 0.05, 0.10, 0.15 and 0.20 s; ten get 0.025 s.
    const float gap = FlyingCurrency::LaunchSeconds / static_cast<float>(flight->count);
    // Launch times are kept from the first one, so that waits rounded up to whole frames do not add up.
    const float first = Engine::Time::time();
    // The parent is checked before each launch because it may be destroyed during the wait, and
    // Launch uses it without a check of its own.
    for (int i = 0; i < flight->count && flight->parent; ++i) {
        Launch(flight, i);
        const float next = first + gap * static_cast<float>(i + 1);
        // The small tolerance accepts a frame whose time falls just short of next through float
        // rounding, instead of waiting one more frame.
        Engine::Until wait([next] { return Engine::Time::time() >= next - 1e-4f; });
        co_await wait;
    }
    if (flight->type != FlyingCurrency::CurrencyType::Coins) co_return;
    // The second condition is needed because arrived stays false when the parent is destroyed
    // before the last coin is launched or has landed.
    Engine::Until landed([&flight] { return flight->arrived || flight->AllCoinsGone(); });
    co_await landed;
    if (flight->callback) flight->callback();
}
} // namespace

// For example 1 gives 5, 7 stays 7 and 250 gives 10; zero and negative amounts give 5 as well.
int FlyingCurrency::CoinCount(int quantity) {
    return std::clamp(quantity, MinCoins, MaxCoins);
}

Engine::GameObject* FlyingCurrency::TargetIcon() const {
    return (MainFlags::IsIPad ? coinIconIpad : coinIcon).get();
}

void FlyingCurrency::SpawnFlyingCurrency(CurrencyType type, Engine::Vector2 startPos,
                                         Engine::GameObject* parent, int quantity,
                                         std::function<void()> callback) {
    auto flight = std::make_shared<Flight>();
    flight->type = type;
    flight->start = startPos;
    flight->parent = parent;
    flight->icon = TargetIcon();
    flight->count = CoinCount(quantity);
    flight->callback = std::move(callback);
    // Records of finished flights are dropped here, at the next spawn, which keeps the list from
    // growing.
    std::erase_if(flights_, [](const std::weak_ptr<Flight>& f) { return f.expired(); });
    // Must come before the calls below, which move the pointer away and leave flight empty.
    flights_.push_back(flight);
    if (auto* runner = Utils::CoroutineManager::instance())
        runner->StartCoroutine(RunFlight(std::move(flight)));
    else
        StartCoroutine(RunFlight(std::move(flight)));
}

// A missing parent is treated like a missing instance. The immediate callback is kept to Coins, as
// a real flight of another currency would not report either.
void FlyingCurrency::Fly(CurrencyType type, Engine::Vector2 startPos, Engine::GameObject* parent,
                         int quantity, std::function<void()> callback) {
    if (FlyingCurrency* flying = instance(); flying && parent)
        flying->SpawnFlyingCurrency(type, startPos, parent, quantity, std::move(callback));
    else if (callback && type == CurrencyType::Coins)
        callback();
}

int FlyingCurrency::FlightsInAir() const {
    return static_cast<int>(
        std::count_if(flights_.begin(), flights_.end(), [](const auto& f) { return !f.expired(); }));
}

void FlyingCurrency::Deserialize(Engine::TemplateReader& reader) {
    reader.Ref("coinIcon", coinIcon);
    reader.Ref("coinIconIpad", coinIconIpad);
}

} // namespace Kestrim::Pazzim::UI::Widgets
