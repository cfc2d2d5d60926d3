#pragma once
// Every way coins come and go, each a named operation for the flow that runs it. Each changes the
// balance through the user model, saturating (never below zero, never past the largest int), and
// all but the debug grant send "soft_currency" with the flow's category, item and value.
#include "player/models/IUserModel.h"
#include "player/models/ItemModels.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Kestrim::Pazzim::Core::Managers {

class CoinFlows {
public:
    using IUserModel = Core::Models::Impl::IUserModel;

    // The balance moved by delta, saturating; returns the new balance. No analytics.
    static int AddCoins(IUserModel& user, int64_t delta);

    // Level reward: "LevelRewardEasy", "LevelRewardNormal", "LevelRewardHard" for difficulty 0, 1, 2
    // (any other difficulty reads as easy).
    static int LevelReward(int difficulty);
    // A won puzzle's reward, kept in "LastReward" (saved) until the result flow credits it.
    static int KeepLevelReward(int difficulty);
    static int PendingReward(); // "LastReward"
    // Credits the kept reward once, as is ("puzzle_complete") or three times over after an advert
    // ("puzzle_complete_ad_watch"), sent with item `itemId` and the kept amount as "value". The new
    // balance and the emptied "LastReward" reach the disk in one write. Returns the coins added.
    static int TakeLevelReward(IUserModel& user, const std::string& itemId, bool tripled);
    // At start-up: a level reward still kept from the last run, with item "last_uid" (default
    // "leave"), and a kept tournament reward. Returns the level reward's coins.
    static int TakePendingRewardAtStart(IUserModel& user);
    // The picture popup's payout once the coins of a taken reward have flown: the kept reward is
    // credited once, in the same write that empties it, without analytics. Returns the coins added.
    static int PayTakenReward(IUserModel& user);

    static void AddShopProductReward(IUserModel& user, const Pazzim::Models::BaseProductItemModel& product);
    static void AddAchievementReward(IUserModel& user, int reward);
    static void AddQuestReward(IUserModel& user, int reward);
    // An event's reward, once per event title: the title's claimed mark (title + "_claimed") and the
    // coins reach the disk in one preferences write, so that a crash can neither lose the reward nor
    // pay it twice. False, paying nothing, when the title was claimed before. A reward below 0
    // (a damaged events document) pays nothing but is still claimed.
    static bool ClaimEventReward(IUserModel& user, const std::string& eventTitle, int reward);
    static bool IsEventRewardClaimed(const std::string& eventTitle);
    // A tournament's reward once the service has accepted the claim: kept (and saved) under
    // PendingTournamentRewardKey until its coins have flown, then applied once (coins with their
    // "soft_currency" report, or hint puzzles) together with the league's count of claimed rewards
    // ("tournaments_" + league), in one write. A reward still kept at the next start is applied by
    // TakePendingRewardAtStart, so that a crash during the flight loses nothing.
    struct TournamentReward {
        std::string kind; // "coins" or "hints"; other kinds count the claim and pay nothing
        int amount = 0;
        int place = 0;
        std::string league;
    };
    static constexpr const char* PendingTournamentRewardKey = "PendingTournamentReward";
    static void KeepTournamentReward(const TournamentReward& reward);
    static std::optional<TournamentReward>
    PendingTournamentReward(); // none when none is kept (or unreadable)
    static std::optional<TournamentReward> TakeTournamentReward(IUserModel& user); // the one it applied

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
