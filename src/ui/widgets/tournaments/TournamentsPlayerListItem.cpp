/*
 * Fills one standings row from a player and a place. SetModel stores both and redraws only while
 * the row is active in the hierarchy; otherwise drawing is left to Start or a later UpdateView.
 * UpdateView returns the row to a neutral look and then switches on what the player, the place and
 * the current tournament call for, so a reused row keeps nothing of its former player. Awake has
 * to record the label colours before the first redraw, because the player's own row overwrites
 * them.
 */
#include "ui/widgets/tournaments/TournamentsPlayerListItem.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Template.h"

namespace Kestrim::Pazzim::UI::ListItems {
namespace {
using Tamrook::Tournaments::TournamentsManager;
using Tournament = TournamentsManager::Tournament;

// Accepts null, so parts that a template leaves out need no check at the call.
void Show(Engine::Component* part, bool shown) {
    if (part) part->gameObject()->SetActive(shown);
}

// A sprite missing from the template leaves the image with the one it has.
void SetSprite(Engine::UI::Image* image, const Engine::SpritePtr& sprite) {
    if (image && sprite) image->sprite = sprite;
}

void SetText(Engine::UI::Text* label, const std::string& text) {
    if (label) label->SetText(text);
}

// The first amount of a place's reward, with " hints" when that reward is hints.
std::string RewardText(const TournamentsManager::Reward& reward) {
    // An empty reward has no first entry to read, so it gives an empty label.
    if (reward.empty()) return "";
    const auto& [kind, amount] = *reward.begin();
    return std::to_string(amount) + (kind == "hints" ? TournamentsPlayerListItem::HintsSuffix : "");
}
} // namespace

void TournamentsPlayerListItem::Deserialize(Engine::TemplateReader& r) {
    r.Required("playerName", playerName);
    r.Required("playerScore", playerScore);
    r.Required("playerPlace", playerPlace);
    r.Ref("bg", bg);
    r.Ref("scoreIcon", scoreIcon);
    r.Ref("cupIcon", cupIcon);
    r.Ref("rewardIcon", rewardIcon);
    r.Ref("reward", reward);
    r.Ref("rewardIcon2", rewardIcon2);
    r.Ref("reward2", reward2);
    r.Ref("arrowState", arrowState);
    // Sprites whose key is absent stay as they are, and SetSprite later skips the null ones.
    for (auto [key, sprite] : {std::pair{"bgOthers", &bgOthers},
                               {"bgMy", &bgMy},
                               {"scoreIconOthers", &scoreIconOthers},
                               {"scoreIconMy", &scoreIconMy},
                               {"cupBronze", &cupBronze},
                               {"cupSilver", &cupSilver},
                               {"cupGold", &cupGold},
                               {"rewardIconBronze", &rewardIconBronze},
                               {"rewardIconSilver", &rewardIconSilver},
                               {"rewardIconGold", &rewardIconGold},
                               {"arrowStateUp", &arrowStateUp},
                               {"arrowStateDown", &arrowStateDown}})
        if (r.Has(key)) *sprite = r.Sprite(key);
    ownTextColor = r.ColorValue("ownTextColor", ownTextColor);
}

// UpdateView pairs these labels with othersTextColors by index, so the order must stay fixed and a
// missing label stays in the list as null.
std::vector<Engine::UI::Text*> TournamentsPlayerListItem::OwnRowLabels() const {
    return {playerName.get(), playerPlace.get(), reward2.get()};
}

void TournamentsPlayerListItem::Awake() {
    // A missing label still adds a colour, which keeps the indexes in step with OwnRowLabels.
    for (const Engine::UI::Text* label : OwnRowLabels())
        othersTextColors.push_back(label ? label->color : ownTextColor);
}

void TournamentsPlayerListItem::SetModel(PlayerModel player, int place) {
    model = std::move(player);
    position = place;
    if (gameObject()->activeInHierarchy()) UpdateView();
}

void TournamentsPlayerListItem::UpdateView() {
    if (!model) {
        gameObject()->SetActive(false);
        return;
    }
    // ShowReward only switches parts on, so all four are hidden first; a place without a reward
    // then shows none.
    for (Engine::Component* part : std::initializer_list<Engine::Component*>{
             rewardIcon.get(), reward.get(), rewardIcon2.get(), reward2.get()})
        Show(part, false);
    SetSprite(bg.get(), bgOthers);
    SetSprite(scoreIcon.get(), scoreIconOthers);

    const TournamentsManager* tournaments = TournamentsManager::instance();
    // Without a manager or a current tournament the row is still drawn, just with no reward and no
    // arrow.
    const auto& tournament = tournaments ? tournaments->GetCurrentTournament() : std::optional<Tournament>();
    if (tournament) ShowReward(position, *tournament);

    // The stored id defaults to an empty string, so without the second test a player with an empty
    // uid would pass for the own row.
    const bool own =
        model->uid == Engine::PlayerPrefs::GetString(TournamentsManager::TournamentsUIDKey, "") &&
        !model->uid.empty();
    SetText(playerName.get(), own ? OwnName : model->name);
    if (own) {
        SetSprite(bg.get(), bgMy);
        SetSprite(scoreIcon.get(), scoreIconMy);
    }
    // Colours are written for other players too, since the row may have shown the own player
    // before.
    const std::vector<Engine::UI::Text*> labels = OwnRowLabels();
    for (size_t i = 0; i < labels.size() && i < othersTextColors.size(); ++i)
        if (labels[i]) labels[i]->color = own ? ownTextColor : othersTextColors[i];

    SetText(playerPlace.get(), std::to_string(position));
    SetText(playerScore.get(), std::to_string(model->score));
    const Engine::SpritePtr cups[] = {cupGold, cupSilver, cupBronze};
    // Also guards the index into cups: place 1 reads cups[0], gold, and place 3 reads cups[2],
    // bronze.
    const bool podium = position >= 1 && position <= 3;
    Show(cupIcon.get(), podium);
    Show(playerPlace.get(), !podium);
    if (podium) SetSprite(cupIcon.get(), cups[position - 1]);

    // ShowArrow only switches the arrow on, so one left from an earlier redraw has to be hidden
    // here.
    Show(arrowState.get(), false);
    if (tournament) ShowArrow(*tournament);
}

void TournamentsPlayerListItem::ShowReward(int place, const Tournament& tournament) {
    const auto& rewards = tournament.settings.rewards;
    // Places count from 1 and the list from 0: with 10 rewards, place 4 reads rewards[3] and place
    // 11 shows nothing.
    if (place < 1 || static_cast<size_t>(place) > rewards.size()) return;
    const std::string text = RewardText(rewards[place - 1]);
    // Places below the podium use the second pair. The first label gets the text as well but stays
    // hidden.
    if (place > 3) {
        SetText(reward.get(), text);
        SetText(reward2.get(), text);
        Show(rewardIcon2.get(), true);
        Show(reward2.get(), true);
        return;
    }
    const Engine::SpritePtr icons[] = {rewardIconGold, rewardIconSilver, rewardIconBronze};
    // The first place falls back on the second pair when the row has no first one.
    const bool second = place == 1 && !rewardIcon;
    Engine::UI::Image* icon = second ? rewardIcon2.get() : rewardIcon.get();
    Engine::UI::Text* label = second ? reward2.get() : reward.get();
    SetSprite(icon, icons[place - 1]);
    SetText(label, text);
    Show(icon, true);
    Show(label, true);
}

// The limits are compared with the 0-based index. With league_up 3 and league_down 7, places 1 to
// 3 move up and places from 8 on move down. The two lowest branches of the choice show only the
// upward arrow, silver shows both with up taking precedence, and any other league shows none.
void TournamentsPlayerListItem::ShowArrow(const Tournament& tournament) {
    const std::string& league = tournament.league;
    const int index = position - 1;
    const bool up = index < tournament.settings.league_up;
    const bool down = index >= tournament.settings.league_down;
    Engine::SpritePtr sprite;
    if (league == "beginners" || league == "bronze")
        sprite = up ? arrowStateUp : nullptr;
    else if (league == "silver")
        sprite = up ? arrowStateUp : down ? arrowStateDown : nullptr;
    if (!sprite || !arrowState) return;
    arrowState->sprite = sprite;
    Show(arrowState.get(), true);
}

} // namespace Kestrim::Pazzim::UI::ListItems
