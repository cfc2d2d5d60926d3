/*
 * Moves coins in and out of the player's balance, with AddCoins as the one place here that writes
 * it. Rewards earned before they are credited are parked in PlayerPrefs, the level reward and the
 * tournament reward each under its own key, and taken later by the result flow or at start-up. A
 * take empties its key first, then pays, then saves, so a second take finds nothing; the event
 * claim does the same with its mark. The methods are static and hold no state: what must last
 * lives in PlayerPrefs and the user model.
 */
#include "player/economy/CoinFlows.h"

#include "common/Constants.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsUtil.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace Kestrim::Pazzim::Core::Managers {
namespace {
using Engine::PlayerPrefs;
using Tamrook::Analytics::AnalyticsEvent;
using Tamrook::Analytics::AnalyticsUtil;
using Tamrook::Analytics::Parameters;

// `item` is a JSON value, so a flow may pass a name or a number, as the tournament flow does with
// the place. `valueKey` is a parameter because the hint flow files its amount under ParameterType,
// the others under ParameterValue.
void SendSoftCurrency(const std::string& category, const Parameters& item, const char* valueKey,
                      int64_t value) {
    Parameters parameters = Parameters::object();
    parameters[AnalyticsEvent::ParameterCategory] = category;
    parameters[AnalyticsEvent::ParameterItemId] = item;
    parameters[valueKey] = value;
    AnalyticsUtil::SendEvent(AnalyticsEvent::EventAMSoftCurrency, parameters);
}

// A coin change with its report, the way most flows make it.
void Change(CoinFlows::IUserModel& user, int64_t delta, const std::string& category, const Parameters& item) {
    // The report carries the requested delta, not the change that saturation allowed: with 50
    // coins and a delta of -80 the balance becomes 0 and the event still says -80.
    CoinFlows::AddCoins(user, delta);
    SendSoftCurrency(category, item, AnalyticsEvent::ParameterValue, delta);
}

} // namespace

int CoinFlows::AddCoins(IUserModel& user, int64_t delta) {
    constexpr int64_t max = std::numeric_limits<int>::max();
    // A negative balance counts as 0, which also keeps both `max - current` and `-current` within
    // range for the comparisons below. With 2147483600 coins there is room for 47 more, so a delta
    // of 100 gives 2147483647; with 50 coins a delta of -80 gives 0.
    const int64_t current = std::clamp<int64_t>(user.Coins(), 0, max);
    // Compared before adding, so that no sum can overflow.
    const int64_t next = delta >= max - current ? max : delta <= -current ? 0 : current + delta;
    user.SetCoins(static_cast<int>(next));
    return static_cast<int>(next);
}

int CoinFlows::LevelReward(int difficulty) {
    if (difficulty == 1)
        return PlayerPrefs::GetInt(Constants::LevelRewardNormal, Constants::LevelRewardNormalDef);
    if (difficulty == 2)
        return PlayerPrefs::GetInt(Constants::LevelRewardHard, Constants::LevelRewardHardDef);
    return PlayerPrefs::GetInt(Constants::LevelRewardEasy, Constants::LevelRewardEasyDef);
}

int CoinFlows::KeepLevelReward(int difficulty) {
    const int reward = LevelReward(difficulty);
    // Replaces a reward that is still kept; the two are not added together.
    PlayerPrefs::SetInt(Constants::LastReward, reward);
    PlayerPrefs::Save();
    return reward;
}

int CoinFlows::PendingReward() {
    return PlayerPrefs::GetInt(Constants::LastReward, 0);
}

int CoinFlows::TakeLevelReward(IUserModel& user, const std::string& itemId, bool tripled) {
    const int kept = PendingReward();
    // Nothing kept, or already taken here or by PayTakenReward: no coins and no event.
    if (kept <= 0) return 0;
    const int64_t added = tripled ? 3 * static_cast<int64_t>(kept) : kept;
    // Emptied before the balance is written: the user model's save carries both, so a crash never
    // credits the reward twice or loses it.
    PlayerPrefs::SetInt(Constants::LastReward, 0);
    AddCoins(user, added);
    PlayerPrefs::Save();
    // The event's value is the untripled amount: a kept 25 taken after an advert adds 75 coins and
    // reports 25, and the category tells the two cases apart.
    SendSoftCurrency(tripled ? "puzzle_complete_ad_watch" : "puzzle_complete", itemId,
                     AnalyticsEvent::ParameterValue, kept);
    return static_cast<int>(added);
}

int CoinFlows::TakePendingRewardAtStart(IUserModel& user) {
    // The tournament reward goes its own way under its own key; its result is not part of the
    // returned coins.
    TakeTournamentReward(user);
    return TakeLevelReward(user, PlayerPrefs::GetString(Constants::LastUid, "leave"), false);
}

// Shares "LastReward" with TakeLevelReward, so whichever of the two runs first gets the coins and
// the other returns 0.
int CoinFlows::PayTakenReward(IUserModel& user) {
    const int kept = PendingReward();
    if (kept <= 0) return 0;
    // Emptied before the balance is written: the user model's save carries both.
    PlayerPrefs::SetInt(Constants::LastReward, 0);
    AddCoins(user, kept);
    PlayerPrefs::Save();
    return kept;
}

void CoinFlows::AddShopProductReward(IUserModel& user, const Pazzim::Models::BaseProductItemModel& product) {
    Change(user, product.Quantity(), "store", "inapp");
}

void CoinFlows::AddAchievementReward(IUserModel& user, int reward) {
    Change(user, reward, "achievement_reward", "achievement");
}

void CoinFlows::AddQuestReward(IUserModel& user, int reward) {
    Change(user, reward, "quest_reward", "quest");
}

namespace {
std::string EventClaimedKey(const std::string& eventTitle) {
    return eventTitle + "_claimed";
}
} // namespace

bool CoinFlows::IsEventRewardClaimed(const std::string& eventTitle) {
    return PlayerPrefs::GetInt(EventClaimedKey(eventTitle), 0) != 0;
}

bool CoinFlows::ClaimEventReward(IUserModel& user, const std::string& eventTitle, int reward) {
    if (IsEventRewardClaimed(eventTitle)) return false;
    // Marked before the balance is written: the user model's save carries both.
    PlayerPrefs::SetInt(EventClaimedKey(eventTitle), 1);
    // A negative reward becomes 0 here, so the claim still sends its event, with value 0, and
    // cannot take coins away.
    Change(user, std::max(0, reward), "event_reward", eventTitle);
    PlayerPrefs::Save();
    return true;
}

void CoinFlows::KeepTournamentReward(const TournamentReward& reward) {
    const nlohmann::ordered_json note = {
        {"kind", reward.kind}, {"amount", reward.amount}, {"place", reward.place}, {"league", reward.league}};
    PlayerPrefs::SetString(PendingTournamentRewardKey, note.dump());
    PlayerPrefs::Save();
}

// Only reads: the key stays in place until TakeTournamentReward deletes it, so asking twice gives
// the same answer.
std::optional<CoinFlows::TournamentReward> CoinFlows::PendingTournamentReward() {
    const std::string text = PlayerPrefs::GetString(PendingTournamentRewardKey, "");
    if (text.empty()) return std::nullopt;
    // With exceptions off, broken text parses to a discarded value. That is not an object, so
    // `member` yields null for every name and the type tests below reject the note without a
    // separate check.
    const auto note = nlohmann::ordered_json::parse(text, nullptr, false);
    auto member = [&note](const char* name) {
        return note.is_object() && note.contains(name) ? note[name] : nlohmann::ordered_json();
    };
    if (!member("kind").is_string() || !member("amount").is_number_integer() ||
        !member("place").is_number_integer() || !member("league").is_string()) {
        Engine::Debug::LogError("CoinFlows: the kept tournament reward \"" + text +
                                "\" is unreadable; dropped");
        return std::nullopt;
    }
    // An amount below 0 is read as 0, so a claim can never lower the balance or the hint count.
    return TournamentReward{member("kind").get<std::string>(), std::max(0, member("amount").get<int>()),
                            member("place").get<int>(), member("league").get<std::string>()};
}

std::optional<CoinFlows::TournamentReward> CoinFlows::TakeTournamentReward(IUserModel& user) {
    // HasKey, not the parsed reward, decides whether there is work: an unreadable note gets past
    // this test and is deleted below, unpaid and uncounted, so it is not logged again at each
    // start.
    if (!PlayerPrefs::HasKey(PendingTournamentRewardKey)) return std::nullopt;
    const auto reward = PendingTournamentReward();
    // Emptied and counted before the payment's own write, which carries all three.
    PlayerPrefs::DeleteKey(PendingTournamentRewardKey);
    if (reward) {
        const std::string counted = "tournaments_" + reward->league;
        PlayerPrefs::SetInt(counted, PlayerPrefs::GetInt(counted, 0) + 1);
        // The hint sum is formed in 64 bits and capped at the largest int before the cast back, as
        // AddCoins does for coins.
        if (reward->kind == "coins")
            Change(user, reward->amount, "tournament_reward", reward->place);
        else if (reward->kind == "hints")
            user.SetHintPuzzlesCount(static_cast<int>(std::min<int64_t>(
                std::numeric_limits<int>::max(), int64_t{user.HintPuzzlesCount()} + reward->amount)));
    }
    // For a kind that pays nothing no balance is written, so this save is what stores the deleted
    // key and the raised count.
    PlayerPrefs::Save();
    return reward;
}

int CoinFlows::HintPrice() {
    return PlayerPrefs::GetInt(Constants::HintPrice, Constants::HintPriceDef);
}

CoinFlows::HintPayment CoinFlows::ChooseHintPayment(const IUserModel& user, bool hintTakenByAdvertThisRun) {
    // The order of the tests is the rule: an owned hint puzzle is used before any advert or coins
    // are considered. After that, with a price of 50, a player with 30 coins gets the advert and
    // one with 50 pays, unless the first hint must still come by advert.
    if (user.HintPuzzlesCount() > 0) return HintPayment::HintPuzzle;
    const bool firstHintByAdvert =
        PlayerPrefs::GetInt(Constants::HintFirstForCoins, Constants::HintFirstForCoinsDef) == 0 &&
        !hintTakenByAdvertThisRun;
    if (firstHintByAdvert || user.Coins() < HintPrice()) return HintPayment::Advert;
    return HintPayment::Coins;
}

// Does not test the balance: a price of 50 against 30 coins would leave 0, so ChooseHintPayment
// must have answered Coins first. The price is read once so that the charge and the report agree.
void CoinFlows::PayHintWithCoins(IUserModel& user) {
    const int price = HintPrice();
    AddCoins(user, -static_cast<int64_t>(price));
    SendSoftCurrency("use_hint", "hint", AnalyticsEvent::ParameterType, -static_cast<int64_t>(price));
}

void CoinFlows::PayForPack(IUserModel& user, const std::string& packName, int price) {
    Change(user, -static_cast<int64_t>(price), "purchase_pack", packName);
}

void CoinFlows::DebugGrant(IUserModel& user) {
    AddCoins(user, DebugGrantCoins);
}

} // namespace Kestrim::Pazzim::Core::Managers
