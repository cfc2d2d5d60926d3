/*
 * Shows the finished picture with its reward, and plays and pays that reward when told to.
 * SetModel and SetData fill the popup, and InternalShow then sets up the buttons, tournament row,
 * fades and picture. The buttons only send answers; the money moves when "animate_take" or
 * "animate_double" comes in through SetData and FlyAndPay sends the coins. rewardPaid ties these
 * together: it is cleared at each showing and lets one payout through. "animate" has to arrive
 * before the showing, while the flight keys belong after it.
 */
#include "ui/popups/results/TakedPicturePopup.h"

#include "common/Constants.h"
#include "common/localization/Localized.h"
#include "common/utils/CommonUtils.h"
#include "content/UrlGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"
#include "player/economy/CoinFlows.h"
#include "player/tournaments/TournamentsManager.h"
#include "ui/popups/PopupSounds.h"
#include "ui/popups/results/PopupData.h"
#include "ui/widgets/coins/FlyingCurrency.h"
#include "ui/widgets/coins/PlayerCoins.h"

#include <algorithm>

namespace Kestrim::Pazzim::UI::Popups {
namespace {
using Core::Managers::CoinFlows;
using Core::Managers::PuzzlesManager;
using Engine::PlayerPrefs;
using Tamrook::Tournaments::TournamentsManager;
using Tamrook::Tournaments::TournamentsState;

// These helpers accept null, since several of the template's parts are optional references.
void SetShown(Engine::Component* part, bool shown) {
    if (part) part->gameObject()->SetActive(shown);
}
void SetShown(Engine::GameObject* part, bool shown) {
    if (part) part->SetActive(shown);
}
void Interactable(Engine::UI::Button* button, bool on) {
    if (button) button->SetInteractable(on);
}

// The size of the first main pack. Without a catalog or a main pack it is 0, which makes
// ShowButtons hide the next button and show the home button.
int MainPackPuzzles() {
    const PuzzlesManager* catalog = PuzzlesManager::instance();
    if (!catalog) return 0;
    for (const auto& pack : catalog->PuzzlesPacks())
        if (pack->IsMainPack()) return static_cast<int>(pack->puzzles.size());
    return 0;
}
} // namespace

TakedPicturePopup::TakedPicturePopup() {
    // The buttons click as they answer: triple (accept), take and go on (cancel), home.
    RegisterAction("Triple", [this] {
        PlaySound(ClickSound);
        Accept();
    });
    RegisterAction("Next", [this] {
        PlaySound(ClickSound);
        Cancel();
    });
    RegisterAction("Home", [this] {
        PlaySound(ClickSound);
        CustomAction("home");
    });
    RegisterAction("OnTournamentClick", [this] { OnTournamentClick(); });
}

void TakedPicturePopup::Deserialize(Engine::TemplateReader& r) {
    BasePopup::Deserialize(r);
    r.Required("canvasGroup", canvasGroup);
    r.Required("canvasBotGroup", canvasBotGroup);
    r.Required("puzzleLoader", puzzleLoader);
    r.Required("reward", reward);
    r.Required("rewardIcon", rewardIcon);
    r.Required("doubleRewardBtn", doubleRewardBtn);
    r.Ref("doubleRewardBtnText", doubleRewardBtnText);
    r.Ref("nextBtn", nextBtn);
    r.Ref("moreBtn", moreBtn);
    r.Ref("yourReward", yourReward);
    r.Ref("plateReward", plateReward);
    r.Ref("tournamentInformer", tournamentInformer);
    r.Ref("tournamentInformerCG", tournamentInformerCG);
}

IPopup* TakedPicturePopup::SetModel(std::any model) {
    // Drops the texture of the previous puzzle, so an "image" value has to be sent after the model
    // or it is lost.
    texture.reset();
    if (auto* p = std::any_cast<PuzzlesManager::PuzzlePtr>(&model)) puzzle = *p;
    return this;
}

IPopup* TakedPicturePopup::SetData(const std::string& key, std::any data) {
    if (key == "win_regular") {
        // Only the label changes here; nothing is paid. Negative amounts show as 0, and a value
        // that isn't a number leaves the label alone.
        if (auto n = AnyInt(data)) SetReward(std::max<int64_t>(0, *n));
    } else if (key == "hide_buttons") {
        HideButtons();
    } else if (key == "block_buttons") {
        if (auto b = AnyBool(data)) BlockButtons(*b);
    } else if (key == "animate_take") {
        if (auto n = AnyInt(data))
            FlyAndPay(std::max<int64_t>(0, *n), "animate_take",
                      [] { CoinFlows::PayTakenReward(*Widgets::PlayerUser()); });
    } else if (key == "animate_double") {
        // The requester sends the plain reward and the popup triples it: 40 shows and flies as
        // 120.
        if (auto n = AnyInt(data))
            FlyAndPay(3 * std::max<int64_t>(0, *n), "animate_double", [] {
                CoinFlows::TakeLevelReward(*Widgets::PlayerUser(),
                                           PlayerPrefs::GetString(Constants::LastUid, "leave"), true);
            });
    } else if (key == "image") {
        if (auto* tex = std::any_cast<Engine::TexturePtr>(&data)) {
            texture = *tex;
            // A popup already on screen is redrawn at once; otherwise InternalShow picks the
            // texture up.
            if (gameObject()->activeSelf()) ShowPicture();
        }
    } else if (key == "animate") {
        // Alpha below 1 is the signal FadeIn looks for. Without this key, groups that are already
        // opaque simply stay as they are.
        canvasGroup->alpha = 0;
        canvasBotGroup->alpha = 0;
    }
    return this;
}

void TakedPicturePopup::InternalShow() {
    // A popup shown again may pay again, so the guard is reset for each showing.
    rewardPaid = false;
    ShowButtons();
    if (Engine::UI::Text* label = doubleRewardBtnText.get())
        label->SetText(Tamrook::Localization::Localized("key_claim") + TripleSuffix);
    ShowTournamentRow();
    FadeIn();
    ShowPicture();
}

// Stops fades that may still be running on the two groups when the popup closes early.
void TakedPicturePopup::InternalClose() {
    Engine::Tweens::Kill(canvasGroup.get());
    Engine::Tweens::Kill(canvasBotGroup.get());
}

void TakedPicturePopup::ShowButtons() {
    // The next button needs a level still ahead: with 50 puzzles in the pack, 49 reached shows it
    // and 50 hides it. The home button needs HomeBtnMinLevel and a flow setting other than 1,
    // unless there is no next level.
    const int reached = PuzzlesManager::CurrentMaxMainLevel();
    const bool next = reached < MainPackPuzzles();
    const bool more =
        reached >= Constants::HomeBtnMinLevel &&
        PlayerPrefs::GetInt(Constants::LevelCompleteNewFlow, Constants::LevelCompleteNewFlowDef) != 1;
    SetShown(nextBtn.get(), next);
    // Past the main line's end the next button is gone; the home button stays as the way out that
    // needs no advert.
    SetShown(moreBtn.get(), more || !next);
}

void TakedPicturePopup::ShowTournamentRow() {
    ListItems::TournamentsPlayerListItem* row = tournamentInformer.get();
    if (!row) return;
    const TournamentsManager* tournaments = TournamentsManager::instance();
    // The row is shown only for a running tournament; in any other state it is hidden, even if it
    // was visible before.
    if (!tournaments || tournaments->GetCurrentState() != TournamentsState::RUNNING) {
        row->gameObject()->SetActive(false);
        return;
    }
    // Read before the row is activated, so that only a row that was hidden fades in; one already
    // visible keeps its alpha.
    const bool wasHidden = !row->gameObject()->activeSelf();
    row->gameObject()->SetActive(true);
    row->SetModel(tournaments->GetCurrentUser(), tournaments->GetPosition());
    if (Engine::UI::CanvasGroup* group = tournamentInformerCG.get(); group && wasHidden) {
        group->alpha = 0;
        Engine::UI::DOFade(group, 1, InformerFadeSeconds);
    }
}

void TakedPicturePopup::FadeIn() {
    if (Engine::UI::CanvasGroup* top = canvasGroup.get(); top->alpha < 1)
        Engine::UI::DOFade(top, 1, GroupFadeSeconds).SetEase(Engine::Ease::InQuint);
    Engine::UI::CanvasGroup* bottom = canvasBotGroup.get();
    // An opaque bottom group neither fades nor slides.
    if (bottom->alpha >= 1) return;
    Engine::UI::DOFade(bottom, 1, GroupFadeSeconds).SetEase(Engine::Ease::InQuint);
    Engine::RectTransform& t = bottom->transform();
    // The current position is kept as the target before the group is moved away, so the slide ends
    // where the layout had put it.
    const Engine::Vector3 at = t.localPosition();
    t.SetLocalPosition({0, at.y - BottomSlideHeights * t.rect().height, 0});
    Engine::Tweens::DOLocalMove(bottom->gameObject(), at, BottomSlideSeconds);
}

void TakedPicturePopup::ShowPicture() {
    Widgets::PuzzleItemPreviewSetter* loader = puzzleLoader.get();
    // A texture handed over directly wins over the puzzle's image url. With neither, the loader is
    // left as it is.
    if (texture)
        loader->SetLocalTexture(texture, false, true, false);
    else if (puzzle)
        loader->SetImage(Support::UrlGenerator::GetImageUrl(*puzzle, false), false, false, false, 0, nullptr,
                         nullptr, false);
}

// The reward label and its icon aren't switched off here, since FlyAndPay still writes the amount
// and starts the coins from the icon.
void TakedPicturePopup::HideButtons() {
    SetShown(yourReward.get(), false);
    SetShown(plateReward.get(), false);
    SetShown(doubleRewardBtn.get(), false);
    SetShown(nextBtn.get(), false);
    SetShown(moreBtn.get(), false);
}

// Unlike HideButtons this leaves the buttons visible and only stops them from reacting; absent
// ones are skipped.
void TakedPicturePopup::BlockButtons(bool blocked) {
    for (Engine::UI::Button* button : {doubleRewardBtn.get(), nextBtn.get(), moreBtn.get()})
        Interactable(button, !blocked);
}

void TakedPicturePopup::SetReward(int64_t amount) {
    reward->SetText(Utils::CommonUtils::GetStringNumberFormat(amount));
}

// Sets the label to the full amount, sends the coins from the reward icon and calls pay once they
// have landed. The number of coins drawn is capped at MaxCoins, which doesn't change what pay
// credits.
void TakedPicturePopup::FlyAndPay(int64_t amount, const std::string& action, std::function<void()> pay) {
    if (rewardPaid) return; // one payout per showing, whatever asks again
    // Set at the start and not on landing, so a second request during the flight is dropped,
    // including a triple that follows a plain take.
    rewardPaid = true;
    Interactable(doubleRewardBtn.get(), false);
    SetReward(amount);
    Engine::GameObject* holder = gameObject()->parent();
    // The coins are parented two levels above the popup where possible, or else to its direct
    // parent, so they aren't children of the popup itself.
    Engine::GameObject* parent = holder && holder->parent() ? holder->parent() : holder;
    const Engine::Ref<TakedPicturePopup> self(this);
    const bool tripled = action == "animate_double";
    // The coins are credited even when the popup was taken down during the flight.
    Widgets::FlyingCurrency::Fly(
        Pazzim::Models::GameCurrencyType::Coins, Engine::Vector2(rewardIcon->transform().position()), parent,
        static_cast<int>(std::min<int64_t>(amount, Widgets::FlyingCurrency::MaxCoins)),
        [self, action, tripled, pay = std::move(pay)] {
            // Runs before the popup is looked up, because the lookup may end the callback early.
            pay();
            TakedPicturePopup* popup = self.get();
            if (!popup) return;
            // The answer carries the same name as the key that started the flight, which tells the
            // requester that the payout is done.
            popup->CustomAction(action);
            if (!tripled) return;
            // After a triple the player still has to leave the popup, so these two buttons work
            // again even if "block_buttons" had locked them.
            Interactable(popup->nextBtn.get(), true);
            Interactable(popup->moreBtn.get(), true);
        });
}

void TakedPicturePopup::OnTournamentClick() {
    // Only reports the click; the popup stays open unless the requester closes it.
    CustomAction("show_tour");
}

} // namespace Kestrim::Pazzim::UI::Popups
