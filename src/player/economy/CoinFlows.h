#pragma once
// Every way coins come and go, each a named operation for the flow that runs it. Each changes the
// balance through the user model, saturating (never below zero, never past the largest int), and
// all but the debug grant send "soft_currency" with the flow's category, item and value.
#include "player/models/IUserModel.h"
#include "player/models/ItemModels.h"

#include <cstdint>
#include <string>

namespace Kestrim::Pazzim::Core::Managers {

class CoinFlows {
public:
    using IUserModel = Core::Models::Impl::IUserModel;

    // The balance moved by delta, saturating; returns the new balance. No analytics.
    static int AddCoins(IUserModel& user, int64_t delta);

    // Level reward: "LevelRewardEasy", "LevelRewardNormal", "LevelRewardHard" for difficulty 0, 1, 2
    // (below 0 reads as easy, above 2 as hard).
    static int LevelReward(int difficulty);
    // A won puzzle's reward, kept in "LastReward" (saved) until the result flow credits it.
    static int KeepLevelReward(int difficulty);
    static int PendingReward(); // "LastReward"
    // Credits the kept reward once, as is ("puzzle_complete") or three times over after an advert
    // ("puzzle_complete_ad_watch"), sent with item `itemId` and the kept amount as "value". The new
    // balance and the emptied "LastReward" reach the disk in one write. Returns the coins added.
    static int TakeLevelReward(IUserModel& user, const std::string& itemId, bool tripled);
    // At start-up: a reward still kept from the last run, with item "last_uid" (default "leave").
    static int TakePendingRewardAtStart(IUserModel& user);
    // The picture popup's payout once the coins of a taken reward have flown: the kept reward is
    // credited once, in the same write that empties it, without analytics. Returns the coins added.
    static int PayTakenReward(IUserModel& user);

    static void AddShopProductReward(IUserModel& user, const Pazzim::Models::BaseProductItemModel& product);
    static void AddAchievementReward(IUserModel& user, int reward);
    static void AddQuestReward(IUserModel& user, int reward);
    static void AddEventReward(IUserModel& user, const std::string& eventTitle, int reward);
    static void AddTournamentReward(IUserModel& user, int place, int amount);

    // Hints: a hint puzzle when the player has one; else an advert while the first hint must be
    // watched ("HintFirstForCoins" 0 and no hint taken by advert in this run) or the coins fall
    // short of "HintPrice"; else coins.
    enum class HintPayment { HintPuzzle, Advert, Coins };
    static int HintPrice(); // "HintPrice"
    static HintPayment ChooseHintPayment(const IUserModel& user, bool hintTakenByAdvertThisRun);
    static void PayHintWithCoins(IUserModel& user); // sent with "type" = minus the price

    // A pack bought with coins ("purchase_pack", item the pack's name, value minus the price).
    static void PayForPack(IUserModel& user, const std::string& packName, int price);

    static constexpr int DebugGrantCoins = 1000;
    static void DebugGrant(IUserModel& user); // the cheats popup's grant; no analytics
};

} // namespace Kestrim::Pazzim::Core::Managers
