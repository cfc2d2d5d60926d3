#pragma once
// One row of the tournament standings: place (a cup for the first three), name ("You" on the
// player's own row, which has its own background), score, the reward of the place and an arrow
// for a place that moves up or down a league. Used by the tournaments popup and the picture
// popup. Templates "ListItems/TournamentsPlayerListItemRenderer" (tablets:
// "ListItems/TournamentsPlayerListTabletItemRenderer"); every field is a template value of the same
// name; the second reward pair is optional.
#include "engine/texture/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/tournaments/TournamentsManager.h"

#include <string>
#include <vector>

namespace Kestrim::Pazzim::UI::ListItems {

class TournamentsPlayerListItem : public Engine::Behaviour {
public:
    using PlayerModel = Tamrook::Tournaments::TournamentsManager::PlayerModel;
    using TextRef = Engine::Ref<Engine::UI::Text>;
    using ImageRef = Engine::Ref<Engine::UI::Image>;

    static constexpr const char* PhoneTemplate = "ListItems/TournamentsPlayerListItemRenderer";
    static constexpr const char* TabletTemplate = "ListItems/TournamentsPlayerListTabletItemRenderer";
    static constexpr const char* OwnName = "You";
    static constexpr const char* HintsSuffix = " hints";

    TextRef playerName, playerScore, playerPlace;
    ImageRef bg, scoreIcon, cupIcon, rewardIcon, rewardIcon2, arrowState;
    TextRef reward, reward2;
    Engine::SpritePtr bgOthers, bgMy, scoreIconOthers, scoreIconMy, cupBronze, cupSilver, cupGold;
    Engine::SpritePtr rewardIconBronze, rewardIconSilver, rewardIconGold, arrowStateUp, arrowStateDown;
    Engine::Color ownTextColor = Engine::Color::white(); // name, place and second reward on the own row

    PlayerModel Model() const { return model; }
    int Position() const { return position; }
    // The row shows the player; redrawn at once when it is active, else when it starts.
    void SetModel(PlayerModel player, int place);
    void UpdateView();

    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void Awake() override; // remembers the labels' own colours for rows of other players
    void Start() override { UpdateView(); }

private:
    void ShowReward(int place, const Tamrook::Tournaments::TournamentsManager::Tournament& tournament);
    void ShowArrow(const Tamrook::Tournaments::TournamentsManager::Tournament& tournament);

    std::vector<Engine::UI::Text*> OwnRowLabels() const; // name, place, second reward

    PlayerModel model;
    int position = 0; // 1-based place
    std::vector<Engine::Color> othersTextColors;
};

} // namespace Kestrim::Pazzim::UI::ListItems
