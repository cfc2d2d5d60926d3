/*
 * Shows the player's final place and its reward, then claims and pays that reward. InternalShow
 * finds the player in the standings and picks the reward view or the no-reward view. The button
 * leads to OnGetRewardClick, which asks the service, and on success to PayOnArrival, which stores
 * the reward, flies the coins, pays and closes. What is shown comes from the tournament's
 * settings, while what is paid comes from the manager's rewards after the claim. The top bar's
 * coin plate is raised on show and lowered in OnDisable.
 */
#include "ui/popups/tournaments/TournamentFinishPopup.h"

#include "common/MainFlags.h"
#include "common/localization/Localized.h"
#include "common/sound/SoundManager.h"
#include "common/utils/CommonUtils.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Template.h"
#include "player/economy/CoinFlows.h"
#include "player/tournaments/TournamentsManager.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsUtil.h"
#include "ui/navigation/UIManager.h"
#include "ui/popups/PopupCoinFlight.h"
#include "ui/popups/PopupsManager.h"
#include "ui/widgets/coins/PlayerCoins.h"

namespace Kestrim::Pazzim::UI::Popups {
namespace {
using Core::Managers::CoinFlows;
using Tamrook::Analytics::AnalyticsEvent;
using Tamrook::Analytics::AnalyticsUtil;
using Tamrook::Tournaments::TournamentsManager;

// Template references may be missing, so this and SetText skip an empty one and callers need no
// check of their own.
void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* o = object.get()) o->SetActive(shown);
}

void SetText(const Engine::Ref<Engine::UI::Text>& label, const std::string& text) {
    if (Engine::UI::Text* l = label.get()) l->SetText(text);
}

// The coin plate over the popup (the coins fly to it), or back in its place.
void RaiseCoinPlate(TopUIPanel* panel, bool raised) {
    if (!panel) return;
    if (Engine::UI::Canvas* plate = panel->canvasCoinsPlate.get()) {
        plate->overrideSorting = raised;
        if (raised) plate->sortingLayerName = "TopLayer";
    }
    // The plus button gives way to the "empty" object while the plate is raised, and returns with
    // it.
    SetShown(panel->plusButton, !raised);
    SetShown(panel->empty, raised);
}

} // namespace

TournamentFinishPopup::TournamentFinishPopup() {
    RegisterAction("GetReward", [this] { OnGetRewardClick(); });
}

void TournamentFinishPopup::InternalShow() {
    claiming = false;
    // The panel is kept in a member so that OnDisable lowers the same plate that is raised here.
    topPanel = UIManager::instance() ? UIManager::instance()->TopPanel(MainFlags::IsIPad) : nullptr;
    RaiseCoinPlate(topPanel.get(), true);
    // All three parts start hidden, and each branch below shows only its own, so nothing is left
    // from an earlier show.
    for (const auto* part : {&noReward, &rewardDescr, &rewardPlate})
        SetShown(*part, false);

    const TournamentsManager* manager = TournamentsManager::instance();
    const auto& tournament = manager ? manager->GetCurrentTournament() : std::nullopt;
    const std::string league = tournament ? tournament->league : "";
    Engine::UI::Image* cup = winIcon.get();
    // Bronze is also the cup for an unknown league and for no tournament at all.
    if (cup) cup->sprite = league == "silver" ? winSilver : league == "gold" ? winGold : winBronze;

    // The player's index in the standings; a player missing from them has no place and no reward.
    int idx = -1;
    const auto players = manager ? manager->GetPlayers(true) : std::vector<TournamentsManager::PlayerModel>{};
    const std::string uid = Engine::PlayerPrefs::GetString(TournamentsManager::TournamentsUIDKey, "");
    // An unset uid skips the search, so it cannot match a standings entry whose uid is empty too.
    for (size_t i = 0; i < players.size() && !uid.empty(); ++i)
        if (players[i]->uid == uid) idx = static_cast<int>(i);
    SetText(place, idx < 0 ? ""
                           : std::to_string(idx + 1) + " " +
                                 Tamrook::Localization::Localized("key_tournaments_place"));

    const auto& rewards =
        tournament ? tournament->settings.rewards : std::vector<TournamentsManager::Reward>{};
    // Rewards are listed by place, from index 0. With three entries, index 2 (third place) can
    // have one and index 3 has none; an entry that is there but empty also counts as no reward.
    hasReward =
        idx >= 0 && idx < static_cast<int>(rewards.size()) && !rewards[static_cast<size_t>(idx)].empty();
    if (hasReward) {
        SetShown(rewardPlate, true);
        SetShown(rewardDescr, true);
        // Only the first kind in the place's reward is shown, just as PayOnArrival takes only the
        // first of the claimed ones.
        const auto& [kind, amount] = *rewards[static_cast<size_t>(idx)].begin();
        SetText(reward,
                Utils::CommonUtils::GetStringNumberFormat(amount) + (kind == "hints" ? HintsSuffix : ""));
        SetShown(rewardCoin, kind == "coins");
        const Engine::SpritePtr podium[] = {winFirst, winSecond, winThird};
        // The podium cup replaces the league's cup only for a rewarded place of the first three,
        // and only if its sprite is set. hasReward already ensures that idx is not negative.
        if (cup && idx < 3 && podium[idx]) cup->sprite = podium[idx];
    } else {
        SetShown(noReward, true);
        SetText(getRewardBtnLabel, OkText);
    }
    if (Engine::UI::Button* button = getRewardBtn.get()) button->SetInteractable(true);
    AnalyticsUtil::SendEvent(AnalyticsEvent::EventAMPopup,
                             {{AnalyticsEvent::ParameterPopupId, "tournament_finish"},
                              {AnalyticsEvent::ParameterShowReason, "tournament_finish"},
                              {AnalyticsEvent::ParameterAction, "show"}});
}

void TournamentFinishPopup::OnGetRewardClick() {
    if (claiming) return;
    TournamentsManager* manager = TournamentsManager::instance();
    if (!manager) return Close();
    // Set before the request goes out, so a second tap cannot send another claim while the first
    // waits for its answer.
    claiming = true;
    if (Engine::UI::Button* button = getRewardBtn.get()) button->SetInteractable(false);
    if (auto* sound = Sound::Managers::SoundManager::instance()) sound->PlaySFX("click");
    PopupsManager* popups = PopupsManager::instance();
    if (popups) popups->ShowGamePreloader(true);
    const Engine::Ref<TournamentFinishPopup> self(this);
    manager->ClaimRewards([self](bool success, const nlohmann::ordered_json&) {
        // The preloader is hidden before the popup is looked up, since it must go even if the
        // popup has gone in the meantime.
        if (auto* p = PopupsManager::instance()) p->HideGamePreloader();
        TournamentFinishPopup* popup = self.get();
        if (!popup) return;
        if (!success) { // the popup stays open for another try
            popup->claiming = false;
            if (Engine::UI::Button* button = popup->getRewardBtn.get()) button->SetInteractable(true);
            return;
        }
        const TournamentsManager* tournaments = TournamentsManager::instance();
        const int position = tournaments ? tournaments->GetPosition() : 0;
        AnalyticsUtil::SendEvent(AnalyticsEvent::EventTournamentFinish,
                                 {{AnalyticsEvent::ParameterPlace, position}});
        popup->PayOnArrival(position);
    });
}

void TournamentFinishPopup::PayOnArrival(int position) {
    const TournamentsManager* manager = TournamentsManager::instance();
    const auto rewards = manager ? manager->GetRewards() : std::nullopt;
    // A claim accepted without any reward, as in the no-reward view, ends here and just closes the
    // popup.
    if (!rewards || rewards->empty()) return Close();
    const auto& [kind, amount] = *rewards->begin();
    const auto& tournament = manager->GetCurrentTournament();
    // Stored before the coins fly, so the reward is not lost if the flight never finishes.
    CoinFlows::KeepTournamentReward({kind, amount, position, tournament ? tournament->league : ""});
    const Engine::Ref<TournamentFinishPopup> self(this);
    FlyCoins(*gameObject(), reward ? reward->gameObject() : nullptr, [self] {
        // Taking the stored reward pays it, and the event is sent only if there was one to take.
        // This does not depend on the popup, which is looked up only afterwards to be closed.
        if (const auto paid = CoinFlows::TakeTournamentReward(*Widgets::PlayerUser()))
            AnalyticsUtil::SendEvent(AnalyticsEvent::EventTournamentReward,
                                     {{AnalyticsEvent::ParameterPlace, paid->place},
                                      {AnalyticsEvent::ParameterItem, paid->kind},
                                      {AnalyticsEvent::ParameterValue, paid->amount}});
        if (TournamentFinishPopup* popup = self.get()) popup->Close();
    });
}

void TournamentFinishPopup::OnDisable() {
    RaiseCoinPlate(topPanel.get(), false);
}

void TournamentFinishPopup::Deserialize(Engine::TemplateReader& reader) {
    BasePopup::Deserialize(reader);
    reader.Ref("winIcon", winIcon);
    winFirst = reader.Sprite("winFirst");
    winSecond = reader.Sprite("winSecond");
    winThird = reader.Sprite("winThird");
    winBronze = reader.Sprite("winBronze");
    winSilver = reader.Sprite("winSilver");
    winGold = reader.Sprite("winGold");
    reader.Ref("noReward", noReward);
    reader.Ref("rewardDescr", rewardDescr);
    reader.Ref("rewardPlate", rewardPlate);
    reader.Ref("rewardCoin", rewardCoin);
    reader.Ref("place", place);
    reader.Ref("reward", reward);
    reader.Ref("getRewardBtnLabel", getRewardBtnLabel);
    // The button is the one required reference, as it is what leads to the claim; the others are
    // checked for null where they are used.
    reader.Required("getRewardBtn", getRewardBtn);
}

} // namespace Kestrim::Pazzim::UI::Popups
