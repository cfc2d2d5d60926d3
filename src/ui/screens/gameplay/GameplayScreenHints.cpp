// The gameplay screen's hints: the piece hint paid by a stored hint, by coins or by a rewarded
// advert; the picture hint unlocked by an advert; the hint badge; and the first level's tutorial
// hand stopping when a piece is picked.
#include "common/Constants.h"
#include "content/records/PuzzleItemModel.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "gameplay/GameplayInterface.h"
#include "gameplay/PuzzlePiece.h"
#include "gameplay/StandardGameRules.h"
#include "player/achievements/AchievementsManager.h"
#include "player/economy/CoinFlows.h"
#include "player/models/IUserModel.h"
#include "services/ads/AdManager.h"
#include "services/analytics/AnalyticsEvent.h"
#include "ui/screens/gameplay/GameplayScreen.h"
#include "ui/screens/gameplay/LevelAnalytics.h"

namespace Kestrim::Pazzim::UI::Screens {

using Core::Managers::CoinFlows;
using Engine::PlayerPrefs;
using Tamrook::Ads::AdManager;
using E = Tamrook::Analytics::AnalyticsEvent;

namespace {
void Show(Engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
template <class C> void Show(const Engine::Ref<C>& c, bool shown) {
    if (C* component = c.get()) component->gameObject()->SetActive(shown);
}
} // namespace

// Chooses how a piece hint is paid and starts it. Stored hints and coins go straight on to
// UseHint; the advert way leaves early, and its hint runs later from the reward callback.
void GameplayScreen::OnHintPuzzlesClick() {
    Gameplay::StandardGameRules* rules = _gameRules.get();
    Gameplay::GameplayInterface* ui = iface.get();
    if (!rules || !ui) return;
    rules->HidePointer();
    PlayClick();
    // The debug toggle is looked at before any payment, so a free hint costs nothing and does not
    // raise the puzzle's hint counter.
    if (Constants::DEBUG_BUILD && ui->BtnDebug && ui->BtnDebug->isOn()) {
        UseHint(HintPaid::Free);
        return;
    }
    Core::Models::Impl::IUserModel* user = User();
    if (!user) return;
    HintPaid paid = HintPaid::StoredHint;
    // The second argument says whether the first advert-paid hint is already behind the player;
    // UpdateHintsCount asks for the same flag before it shows a coin price, so badge and payment
    // have to be changed together.
    switch (CoinFlows::ChooseHintPayment(*user, !IsFirstHintUse)) {
    case CoinFlows::HintPayment::HintPuzzle:
        break;
    case CoinFlows::HintPayment::Advert:
        OnShowHintVideoAds(ui->BtnHintPuzzles.get(), "hint_puzzles");
        RefreshHintBadge();
        return;
    case CoinFlows::HintPayment::Coins:
        // Coins are taken here, so UseHint must not charge again; it takes a stored hint off only
        // for StoredHint.
        CoinFlows::PayHintWithCoins(*user);
        paid = HintPaid::Coins;
        break;
    }
    // Counted per puzzle when the hint is asked for, before the rules have said whether a trade
    // took place. Hints paid by an advert do not pass here.
    const std::string hints = LevelAnalytics::Key(*CurrentLevel, "_hints");
    PlayerPrefs::SetInt(hints, PlayerPrefs::GetInt(hints) + 1);
    UseHint(paid);
    RefreshHintBadge();
}

// Hands the hint to the rules and does the follow-up in their callback. Needs the rules, the
// interface and CurrentLevel to be set, as none of them is checked.
void GameplayScreen::UseHint(HintPaid paid) {
    using Paid = HintPaid;
    const Engine::Ref<GameplayScreen> self(this);
    _gameRules->UseHintPuzzles([self, paid](bool traded) {
        // Without a trade nothing below happens, so a stored hint is not used up: with 3 stored, a
        // trade leaves 2 and no trade leaves 3.
        if (!self || !traded) return;
        auto* achievements = Core::Managers::AchievementsManager::instance();
        if (paid != Paid::Free)
            Tamrook::Analytics::AnalyticsUtil::SendEvent(
                E::EventUseHint, LevelAnalytics::UseHint(*self->CurrentLevel, self->Preset()));
        // The daily quest counts stored and free hints; those paid by coins or an advert do not
        // move it.
        if ((paid == Paid::StoredHint || paid == Paid::Free) && achievements)
            achievements->AddQuestProgress(Models::QuestType::UseNHints);
        if (paid == Paid::StoredHint)
            if (Core::Models::Impl::IUserModel* user = self->User())
                user->SetHintPuzzlesCount(user->HintPuzzlesCount() - 1);
        if (Engine::UI::Slider* progress = self->iface->progress.get())
            progress->SetValue(static_cast<float>(self->_gameRules->GetProgressPercentage()));
        // Comes after the stored count is lowered, so that the badge shows the new number.
        if (paid != Paid::Free) self->RefreshHintBadge();
    });
}

// Runs the rewarded advert for either hint. The main canvas goes off when the advert is shown, and
// both the reward and the closing callback switch it and the button on again; a new way out of the
// advert must do the same.
void GameplayScreen::OnShowHintVideoAds(Engine::UI::Button* button, const std::string& place) {
    AdManager* ads = AdManager::instance();
    if (!ads || !button) return;
    const Engine::Ref<GameplayScreen> self(this);
    const Engine::Ref<Engine::UI::Button> buttonRef(button);
    // The button decides which hint is granted, while `place` only goes to the advert call, so the
    // picture hint must be asked for with BtnHintPicture itself.
    const bool picture = button == iface->BtnHintPicture.get();
    ads->ShowRewardedFor(place, [self] {
        if (!self) return;
        if (AdManager* manager = AdManager::instance()) manager->HideBanner();
        self->SetMainCanvas(false);
    });
    button->SetInteractable(false);
    AdManager::Reward.Add([self, buttonRef, picture] {
        if (!self) return;
        self->SetMainCanvas(true);
        if (buttonRef) buttonRef->SetInteractable(true);
        // The flags change at once and the hint follows a second later. IsFirstHintUse is
        // class-wide, so after one rewarded piece hint the coin price may be offered on later
        // screens too.
        if (picture)
            self->IsHintPictureUnlocked = true;
        else
            IsFirstHintUse = false;
        GameplayScreen* screen = self.get();
        screen->Invoke("RewardedHint", 1, [screen, picture] {
            if (picture) {
                screen->StopTutorialHand();
                screen->_gameRules->UseHintPicture();
                screen->RefreshHintBadge();
            } else {
                // No badge refresh is needed in this branch: UseHint does it after a trade.
                screen->UseHint(HintPaid::Advert);
            }
        });
        screen->Invoke("ShowBanner", 1, [screen] { screen->ShowBanner(); });
    });
    // Closing grants nothing; it only gives the canvas, the button and the banner back.
    AdManager::Closed.Add([self, buttonRef] {
        if (!self) return;
        self->SetMainCanvas(true);
        if (buttonRef) buttonRef->SetInteractable(true);
        GameplayScreen* screen = self.get();
        screen->Invoke("ShowBanner", 1, [screen] { screen->ShowBanner(); });
    });
}

void GameplayScreen::OnHintPictureClick() {
    PlayClick();
    // The unlock belongs to this screen object, unlike the class-wide IsFirstHintUse. Once it is
    // set, clicks go straight to the rules without an advert.
    if (!IsHintPictureUnlocked) {
        OnShowHintVideoAds(iface->BtnHintPicture.get(), "hint_picture");
        return;
    }
    StopTutorialHand();
    _gameRules->UseHintPicture();
    RefreshHintBadge();
}

void GameplayScreen::StopTutorialHand() {
    Gameplay::StandardGameRules* rules = _gameRules.get();
    rules->HidePointer();
    // Clearing the callbacks also takes OnTutorialInput off, so later picks no longer reach it.
    rules->SetCallbacks(nullptr);
}

void GameplayScreen::OnTutorialInput(Gameplay::PuzzlePiece* piece) {
    if (piece && piece->CurrentInputState == Gameplay::PieceInputState::Pick) _gameRules->HidePointer();
}

void GameplayScreen::RefreshHintBadge() {
    const Core::Models::Impl::IUserModel* user = User();
    UpdateHintsCount(user ? user->HintPuzzlesCount() : 0);
}

// Shows one of three badges: the stored count, the coin price or the advert sign. Were the price
// 100, then 2 stored hints show "2"; none stored with 100 coins shows the price; none stored with
// 99 coins shows the advert sign.
void GameplayScreen::UpdateHintsCount(int count) {
    Gameplay::GameplayInterface* ui = iface.get();
    if (!ui) return;
    // Both badges are put back to the ordinary state first, because the last call may have left
    // the coin price showing; the branches then change only what differs.
    Show(ui->BadgeCoins.get(), false);
    Show(ui->HintPuzzlesBadge, true);
    Engine::UI::Image* badge = ui->HintPuzzlesBadge.get();
    const Core::Models::Impl::IUserModel* user = User();
    const int price = CoinFlows::HintPrice();
    if (count > 0) {
        Show(ui->HintPuzzlesCount, true);
        if (Engine::UI::Text* text = ui->HintPuzzlesCount.get()) text->SetText(std::to_string(count));
        if (badge) badge->sprite = ui->BadgeText;
    } else if (!IsFirstHintUse && user && user->Coins() >= price) {
        Show(ui->BadgeCoins.get(), true);
        if (Engine::UI::Text* text = ui->HintPuzzlesCoinsPrice.get()) text->SetText(std::to_string(price));
        Show(ui->HintPuzzlesBadge, false);
    } else {
        Show(ui->HintPuzzlesCount, false);
        if (badge) badge->sprite = ui->BadgeVideo;
    }
    Show(ui->HintPictureBadge, !IsHintPictureUnlocked);
}

} // namespace Kestrim::Pazzim::UI::Screens
