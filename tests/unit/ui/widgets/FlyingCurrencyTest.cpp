// The coin flight on the real UI root: how many coins fly, when the callback runs (once, after the
// last coin has landed, also when the coins' parent goes away mid-flight), other currencies, and a
// flight asked for with no instance.
#include "ui/widgets/coins/FlyingCurrency.h"
#include "common/MainFlags.h"
#include "support/UiRootFixture.h"

namespace {
using Currency = Kestrim::Pazzim::Models::GameCurrencyType;
using Kestrim::Pazzim::UI::Widgets::FlyingCurrency;

// The quantity is clamped to 5 to 10: -3 and 0 still give 5 coins, 7 gives 7, and 500 gives 10.
TEST(FlyingCurrencyCount, AFlightShowsFiveToTenCoins) {
    const std::pair<int, int> cases[] = {{-3, 5}, {0, 5},   {1, 5},   {5, 5},
                                         {7, 7},  {10, 10}, {11, 10}, {500, 10}};
    for (const auto& [quantity, coins] : cases)
        EXPECT_EQ(FlyingCurrency::CoinCount(quantity), coins) << quantity;
}

class Flight : public UiRootTest {
protected:
    FlyingCurrency* flying = nullptr;
    Engine::GameObject* parent = nullptr;
    int calls = 0;
    const Engine::Vector2 start{540, 300};

    void SetUp() override {
        UiRootTest::SetUp();
        ASSERT_TRUE(BuildRoot());
        flying = FlyingCurrency::instance();
        ASSERT_NE(flying, nullptr) << "the UI root carries the coin flight";
        parent = stage.ui->mainCanvas->gameObject();
    }
    void Spawn(Currency type, int quantity) {
        flying->SpawnFlyingCurrency(type, start, parent, quantity, [this] { ++calls; });
    }
    // Counts direct children by name. A landed coin can still be in the child list after its
    // destruction was requested, so those are left out.
    int CoinsUnder(Engine::GameObject* holder) const {
        int n = 0;
        for (int i = 0; i < holder->childCount(); ++i)
            n += holder->GetChild(i)->name() == FlyingCurrency::CoinName &&
                 !holder->GetChild(i)->destroyRequested();
        return n;
    }
};

TEST_F(Flight, CoinsLaunchOverAQuarterSecondFlyToTheCounterAndReportOnceTheLastHasLanded) {
    for (const auto& [quantity, coins] : {std::pair{40, 10}, std::pair{3, 5}}) {
        SCOPED_TRACE(quantity);
        // Both rounds share one fixture, so the count starts again for each.
        calls = 0;
        Spawn(Currency::Coins, quantity);
        // 16 frames at 60 a second are 0.267 s, just past the launch window, and no coin has
        // landed yet.
        Frames(16); // every launch inside 0.25 s
        EXPECT_EQ(CoinsUnder(parent), coins);
        const Engine::Vector2 icon = flying->TargetIcon()->transform().position();
        EXPECT_EQ(calls, 0);
        // The last coin leaves at 0.25 - 0.25 / c s and lands 0.75 s later.
        Frames(40);
        // 56 frames are 0.93 s. With ten coins the last leaves at 0.225 s and lands at 0.975 s;
        // with five it leaves at 0.2 s and lands at 0.95 s. The next 12 frames bring the clock to
        // 1.13 s, past both.
        EXPECT_EQ(calls, 0) << "not before the last coin is there";
        EXPECT_GT(CoinsUnder(parent), 0);
        Frames(12);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(CoinsUnder(parent), 0) << "each coin goes where it lands";
        EXPECT_EQ(flying->FlightsInAir(), 0);
        Frames(60);
        EXPECT_EQ(calls, 1) << "once";
        // The counter has to be well away from the start, or a coin that never moved could pass
        // for one that had landed.
        EXPECT_GT(Engine::Vector2::Distance(icon, start), 100.f);
    }
}

// TargetIcon reads the flag on each call, so the same instance switches between the two icons
// without being rebuilt.
TEST_F(Flight, FliesToTheTabletCounterOnTablets) {
    Kestrim::Pazzim::MainFlags::IsIPad = true;
    EXPECT_EQ(flying->TargetIcon(), flying->coinIconIpad.get());
    Kestrim::Pazzim::MainFlags::IsIPad = false;
    EXPECT_EQ(flying->TargetIcon(), flying->coinIcon.get());
}

TEST_F(Flight, AFlightWhoseCoinsVanishStillReportsSoThePayoutIsNotLost) {
    Engine::GameObject* holder = Engine::GameObject::Create("Holder", parent);
    flying->SpawnFlyingCurrency(Currency::Coins, start, holder, 40, [this] { ++calls; });
    // Five frames are 0.08 s, so the holder goes while coins are still being launched.
    Frames(5);
    Engine::Object::Destroy(holder);
    int frames = 0;
    // The limit of 200 frames turns a callback that never comes into a failed check instead of an
    // endless loop.
    while (calls == 0 && frames < 200) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(calls, 1);
    // Left to fly, the last of the ten coins would land about 54 frames after this point, so fewer
    // than 10 shows that the loss itself triggers the report.
    EXPECT_LT(frames, 10) << "at once, not when the coins would have landed";
    Frames(90);
    EXPECT_EQ(calls, 1);
}

TEST_F(Flight, OtherCurrenciesStayWhereTheyStartAndNeverReport) {
    Spawn(Currency::Ads, 40);
    // Two seconds is about twice a whole coin flight, so a report or a removal would have shown by
    // now.
    Frames(120);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(CoinsUnder(parent), 10);
}

TEST_F(Flight, WithoutAnInstanceTheCallbackRunsAtOnce) {
    Engine::Object::DestroyImmediate(flying->gameObject());
    ASSERT_EQ(FlyingCurrency::instance(), nullptr);
    // The static entry point works without an instance. No frame runs before the check, so the
    // callback has to be called inside Fly itself.
    FlyingCurrency::Fly(Currency::Coins, start, parent, 40, [this] { ++calls; });
    EXPECT_EQ(calls, 1);
}

} // namespace
