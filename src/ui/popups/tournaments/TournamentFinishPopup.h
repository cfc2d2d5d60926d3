#pragma once
// The tournament finish popup (type TournamentFinishPopup): the player's final place with the
// league's cup (or the cup of a place on the podium) and the place's reward, or the no-reward view
// with an "OK" button. The button claims the reward at the service; once it is accepted, the
// coins fly from the reward and the reward is paid on arrival (kept until then, see
// CoinFlows::KeepTournamentReward), and the popup closes. While it is open the top bar's coin
// plate draws above it. Template values: "winIcon" with the sprites "winFirst", "winSecond",
// "winThird", "winBronze", "winSilver", "winGold"; "noReward", "rewardDescr", "rewardPlate",
// "rewardCoin" (objects; the last optional, shown for a coin reward); "place", "reward",
// "getRewardBtnLabel" (labels); "getRewardBtn". The button calls the action "GetReward".
#include "engine/texture/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "ui/navigation/TopUIPanel.h"
#include "ui/popups/BasePopup.h"

namespace Kestrim::Pazzim::UI::Popups {

class TournamentFinishPopup : public BasePopup {
public:
    static constexpr const char* OkText = "OK";
    static constexpr const char* HintsSuffix = " hints";

    Engine::Ref<Engine::UI::Image> winIcon;
    Engine::SpritePtr winFirst, winSecond, winThird, winBronze, winSilver, winGold;
    Engine::Ref<Engine::GameObject> noReward, rewardDescr, rewardPlate, rewardCoin;
    Engine::Ref<Engine::UI::Text> place, reward, getRewardBtnLabel;
    Engine::Ref<Engine::UI::Button> getRewardBtn;
    Engine::Ref<TopUIPanel> topPanel; // the top bar in use while it is open

    TournamentFinishPopup();

    void InternalShow() override;
    void OnGetRewardClick();
    bool HasReward() const { return hasReward; }

    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void OnDisable() override; // closed, however: the coin plate back in its place

private:
    void PayOnArrival(int place);
    bool hasReward = false;
    bool claiming = false; // a claim is under way: the button waits for its answer
};

} // namespace Kestrim::Pazzim::UI::Popups
