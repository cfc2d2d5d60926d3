#pragma once
// The finished picture with its coin reward and the choices after a won puzzle: take the coins and
// go on (nextBtn answers cancel), watch an advert for three times the coins (doubleRewardBtn
// answers accept), take them and go home (moreBtn raises "home"), and the tournament row
// ("show_tour"). The requester drives the payout through data keys: "win_regular" n (the reward
// shown), "hide_buttons", "block_buttons" b, "animate_take" n and "animate_double" n (coins fly to
// the counter, then the reward the win kept in "LastReward" is credited once, plain or tripled, and
// the custom action of the same name is raised), "image" (the finished picture's texture),
// "animate" (the popup fades and slides in when shown). The model is a PuzzlesManager::PuzzlePtr.
// Phone and tablet templates share this controller.
#include "content/catalog/PuzzlesManager.h"
#include "engine/texture/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/popups/BasePopup.h"
#include "ui/widgets/images/PuzzleItemPreviewSetter.h"
#include "ui/widgets/tournaments/TournamentsPlayerListItem.h"

namespace Kestrim::Pazzim::UI::Popups {

class TakedPicturePopup : public BasePopup {
public:
    static constexpr float GroupFadeSeconds = 0.4f, BottomSlideSeconds = 0.5f, BottomSlideHeights = 1.5f;
    static constexpr float InformerFadeSeconds = 1.5f;
    static constexpr const char* TripleSuffix = " X3";

    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup, canvasBotGroup, tournamentInformerCG;
    Engine::Ref<Widgets::PuzzleItemPreviewSetter> puzzleLoader;
    Engine::Ref<Engine::GameObject> yourReward, plateReward, rewardIcon;
    Engine::Ref<Engine::UI::Button> nextBtn, moreBtn, doubleRewardBtn;
    Engine::Ref<Engine::UI::Text> doubleRewardBtnText, reward;
    Engine::Ref<ListItems::TournamentsPlayerListItem> tournamentInformer;

    TakedPicturePopup();

    IPopup* SetModel(std::any model) override; // a PuzzlePtr; clears the picture texture
    IPopup* SetData(const std::string& key, std::any data) override;
    void InternalShow() override;
    void InternalClose() override;
    void OnTournamentClick(); // raises "show_tour"

    const Core::Managers::PuzzlesManager::PuzzlePtr& Puzzle() const { return puzzle; }
    bool RewardPaid() const { return rewardPaid; }

    void Deserialize(Engine::TemplateReader& reader) override;

private:
    void ShowButtons();
    void ShowTournamentRow();
    void FadeIn();
    void ShowPicture();
    void HideButtons();
    void BlockButtons(bool blocked);
    void SetReward(int64_t amount);
    // Shows `amount` and flies as many coins from the reward icon; once they are there, `pay`
    // credits the reward the win kept ("LastReward": whatever asks, it is paid once) and the custom
    // action `action` is raised. One payout per showing.
    void FlyAndPay(int64_t amount, const std::string& action, std::function<void()> pay);

    Core::Managers::PuzzlesManager::PuzzlePtr puzzle;
    Engine::TexturePtr texture;
    bool rewardPaid = false;
};

} // namespace Kestrim::Pazzim::UI::Popups
