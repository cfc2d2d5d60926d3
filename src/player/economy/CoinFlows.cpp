#include "player/economy/CoinFlows.h"

#include "common/Constants.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsUtil.h"

#include <algorithm>
#include <limits>

namespace Kestrim::Pazzim::Core::Managers {
namespace {
using Engine::PlayerPrefs;
using Tamrook::Analytics::AnalyticsEvent;
using Tamrook::Analytics::AnalyticsUtil;
using Tamrook::Analytics::Parameters;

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
    CoinFlows::AddCoins(user, delta);
    SendSoftCurrency(category, item, AnalyticsEvent::ParameterValue, delta);
}

} // namespace

int CoinFlows::AddCoins(IUserModel& user, int64_t delta) {
    constexpr int64_t max = std::numeric_limits<int>::max();
    const int64_t current = std::clamp<int64_t>(user.Coins(), 0, max);
    // Compared before adding, so that no sum can overflow.
    const int64_t next = delta >= max - current ? max : delta <= -current ? 0 : current + delta;
    user.SetCoins(static_cast<int>(next));
    return static_cast<int>(next);
}

int CoinFlows::LevelReward(int difficulty) {
    if (difficulty <= 0)
        return PlayerPrefs::GetInt(Constants::LevelRewardEasy, Constants::LevelRewardEasyDef);
    if (difficulty == 1)
        return PlayerPrefs::GetInt(Constants::LevelRewardNormal, Constants::LevelRewardNormalDef);
    return PlayerPrefs::GetInt(Constants::LevelRewardHard, Constants::LevelRewardHardDef);
}

int CoinFlows::KeepLevelReward(int difficulty) {
    const int reward = LevelReward(difficulty);
    PlayerPrefs::SetInt(Constants::LastReward, reward);
    PlayerPrefs::Save();
    return reward;
}

int CoinFlows::PendingReward() {
    return PlayerPrefs::GetInt(Constants::LastReward, 0);
}

int CoinFlows::TakeLevelReward(IUserModel& user, const std::string& itemId, bool tripled) {
    const int kept = PendingReward();
    if (kept <= 0) return 0;
    const int64_t added = tripled ? 3 * static_cast<int64_t>(kept) : kept;
    // Emptied before the balance is written: the user model's save carries both, so a crash never
    // credits the reward twice or loses it.
    PlayerPrefs::SetInt(Constants::LastReward, 0);
    AddCoins(user, added);
    PlayerPrefs::Save();
    SendSoftCurrency(tripled ? "puzzle_complete_ad_watch" : "puzzle_complete", itemId,
                     AnalyticsEvent::ParameterValue, kept);
    return static_cast<int>(added);
}

int CoinFlows::TakePendingRewardAtStart(IUserModel& user) {
    return TakeLevelReward(user, PlayerPrefs::GetString(Constants::LastUid, "leave"), false);
}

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

void CoinFlows::AddEventReward(IUserModel& user, const std::string& eventTitle, int reward) {
    Change(user, reward, "event_reward", eventTitle);
}

void CoinFlows::AddTournamentReward(IUserModel& user, int place, int amount) {
    Change(user, amount, "tournament_reward", place);
}

int CoinFlows::HintPrice() {
    return PlayerPrefs::GetInt(Constants::HintPrice, Constants::HintPriceDef);
}

CoinFlows::HintPayment CoinFlows::ChooseHintPayment(const IUserModel& user, bool hintTakenByAdvertThisRun) {
    if (user.HintPuzzlesCount() > 0) return HintPayment::HintPuzzle;
    const bool firstHintByAdvert =
        PlayerPrefs::GetInt(Constants::HintFirstForCoins, Constants::HintFirstForCoinsDef) == 0 &&
        !hintTakenByAdvertThisRun;
    if (firstHintByAdvert || user.Coins() < HintPrice()) return HintPayment::Advert;
    return HintPayment::Coins;
}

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
