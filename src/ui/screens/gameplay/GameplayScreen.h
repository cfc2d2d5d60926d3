#pragma once
// The screen on which one puzzle is played: it picks the puzzle from the player's position, loads
// its picture (the bundled first-level picture, or the image loader with a retry and the
// bad-connection way out), crops it to the field and hands it to the rules, then keeps the
// head-up display (level label, progress, hearts, hint buttons and badges), locks input while the
// rules work, runs the hints and the first level's tutorial hand, ends a lives puzzle whose hearts
// are gone with the level-failed popup, and sends the level's analytics. Not cached: every visit is
// a fresh screen with fresh rules. After a win it records the completion and the kept reward, then
// runs the result popups (win, picture, bonus offer), the advert between puzzles and the way out.
// Template values: the base screen's, plus "_gameRules", "iface" and "_inputInterpreter" (default:
// the components on the same object).
#include "content/catalog/PuzzlesManager.h"
#include "content/images/ImageLoadingTypes.h"
#include "engine/texture/Texture2D.h"
#include "ui/navigation/BaseScreen.h"
#include "ui/navigation/TopUIPanel.h"
#include "ui/popups/PopupTypes.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine::UI {
class Button;
}
namespace Kestrim::Pazzim::Core::Models::Impl {
class IUserModel;
}
namespace Kestrim::Pazzim::Gameplay {
class GameplayInputInterpreter;
class GameplayInterface;
class PuzzlePiece;
class StandardGameRules;
} // namespace Kestrim::Pazzim::Gameplay
namespace Kestrim::Pazzim::UI::Widgets {
class Preloader;
}

namespace Kestrim::Pazzim::UI {
class BasePopup;
class PopupsManager;
} // namespace Kestrim::Pazzim::UI

namespace Kestrim::Pazzim::UI::Screens {

class GameplayScreen : public BaseScreen {
public:
    using PuzzlePtr = Core::Managers::PuzzlesManager::PuzzlePtr;

    static constexpr float PictureTimeoutSeconds = 10; // the full picture's download time-out
    static constexpr float RaycastSafetySeconds = 3;   // input comes back after this at the latest
    static constexpr const char* FirstLevelArchive = "firstlevel";
    static constexpr const char* FirstLevelAsset = "assets/bundles/firstlevel.jpg";
    static constexpr const char* FirstLevelTextureName = "firstLevel"; // kept by the rules' Release

    // Class-wide: the first level's tutorial runs; the first piece hint is paid by an advert.
    static inline bool IsTutor = false;
    static inline bool IsFirstHintUse = true;
    // A puzzle and its picture played instead of the player's position (the development entry):
    // no catalog, no image loader, no level analytics of the main line.
    struct FixedLevelData {
        PuzzlePtr puzzle;
        Engine::TexturePtr picture;
    };
    static inline FixedLevelData FixedLevel;
    static inline bool FixedLevelStopsAtWin = false; // its win leaves the won field in view, no completion
    static void ResetClassState();

    Engine::Ref<Gameplay::StandardGameRules> _gameRules;
    Engine::Ref<Gameplay::GameplayInterface> iface;
    Engine::Ref<Gameplay::GameplayInputInterpreter> _inputInterpreter;
    Engine::Ref<TopUIPanel> topUiPanel;

    PuzzlePtr CurrentLevel;   // the puzzle played; chosen at show when none
    PuzzlePtr nextBonusLevel; // the bonus puzzle to offer after a win
    Engine::TexturePtr currentTexture;
    bool needSave = false; // a game that may be saved; cleared on win
    bool OnGameProcessingFlag = false, OnPieceDraggingFlag = false;
    bool isShowingLevelFailed = false, isShowingBonusLevel = false, doubleVideoRewarded = false;
    bool IsHintPictureUnlocked = false;
    Core::Managers::ImageLoadingCallbackPtr callbackImage, callbackNextImage, callbackBonusImage;
    float timerSecondCounter = 1, timerSecond = 1;
    int winReward = 0;

    GameplayScreen();

    void ShowScreen() override;
    void HideScreen() override;
    void UpdateLocalization() override;
    void OnPause(bool pause) override;

    // The puzzle the player's position points at: the main line's puzzle at CurrentMainLevel (a
    // random one past the end), the pack's puzzle when a pack is played, the event's puzzle while
    // one is played. None when the catalog has none.
    static PuzzlePtr ChoosePuzzle(const Core::Managers::PuzzlesManager& catalog);
    // The catalog's pack of that id (the main line is 0); none when it has none.
    static Core::Managers::PuzzlesManager::PackPtr Pack(const Core::Managers::PuzzlesManager& catalog,
                                                        int id);
    // The main line's puzzle at `index`, or a random one when the index is past the end.
    static PuzzlePtr MainPuzzleAt(const Core::Managers::PuzzlesManager& catalog, int index);

    // The rules' events.
    void OnGameStarted(bool isContinue);
    void OnGameProcessing(bool processing);
    void OnPieceDragging(bool dragging);
    void OnPiecePlaced();
    void OnGameWin();

    // Steps the Part names, each also reachable as a delayed call by its name.
    void LoadImage(bool again);
    void LoadTexture(Engine::TexturePtr texture);
    void SetLevelLabel();
    void UnlockRaycastersForce();
    void ShowLevelFailed();
    void AddHeartsAfterAds();
    void HideLivesTutor();
    void ShowBanner();
    void OnProgress(float value);
    void UpdateHintsCount(int count);
    void OnWinGameTakedPicturePopupClosed(); // leaves for the loading screen after a level

    // The completion after a win, step by step (each also a delayed call by its name).
    void ShowWinDialogs();      // the win popup; its close goes on to the picture
    void ZoomPicture();         // the finished picture into FinishRect, then the reward
    void ShowBonusLevelPopup(); // the bonus offer over the picture popup
    void OnDoubleVideoClosed(); // the tripled reward after its advert
    void ShowInterstitial();    // the advert between puzzles, paced by the stored countdown

    // Buttons.
    void OnBackToPacks();
    void OnSettingsClick();
    void OnBackClick(); // the top panel's back button
    void OnBtnAchievementsClickHandler();
    void OnHintPuzzlesClick();
    void OnHintPictureClick(); // the button and the preview itself
    void OnShowHintVideoAds(Engine::UI::Button* button, const std::string& place);

    bool CanExit() const;
    int wins() const { return wins_; } // OnGameWin calls so far

    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Routine ShowRoutine();
    void FitScalingArea(); // the scaling area as large as the field view holds, in the field's shape
    void ChooseLevel();
    void ChooseBonusLevel();
    void SubscribeButtons(bool on);
    void SubscribeRules(bool on);
    void RefreshHintBadge(); // UpdateHintsCount with the stored hints
    void OnGameStartedFinaly();
    void PrefetchNext();
    void SendLevelStart();
    void CheckFinishedTournament();
    void RefreshTournamentsButton();
    void RefreshAchievementsBadge();
    void OnImageLoaded(Engine::TexturePtr texture, bool again);
    void LoadFirstLevelPicture();
    void FailToLoadingScreen();
    void SetRaycasters(bool field, bool mainUi, bool buttons, bool bottomButtons);
    void SetUpHearts();
    void RefreshHearts();
    void SetHeartSprite(int index, bool on, bool animate);
    void OnPopupsStateChanged();
    void OnTutorialInput(Gameplay::PuzzlePiece* piece);
    void StopTutorialHand(); // the hand stops and picking no longer stops it
    // How a piece hint was paid: it decides what a trade does besides trading.
    enum class HintPaid { StoredHint, Coins, Advert, Free };
    void UseHint(HintPaid paid);
    void SetMainCanvas(bool enabled);
    void PlayClick();
    void StoreLeaveRecord();
    // The completion's parts.
    void CountWin(); // the win's steps of the achievements and the daily quest
    void RecordEventWin();
    void RecordWin();
    void MoveProgressOn(int difficulty, int pack);
    void OnPictureZoomed();
    void ShowTakedPicturePopup();
    void OnTripleReward(BasePopup* popup);
    void OnTakeReward(BasePopup* popup, bool home);
    void OnPictureCustomAction(BasePopup* popup, const std::string& action);
    void ShowTournaments();
    bool BonusOffered() const; // a bonus puzzle is offered after this win
    void SendResultWindow(bool multiply);
    BasePopup* PicturePopup() const; // the open picture popup; null when none is
    void CloseAfter(float seconds);  // OnWinGameTakedPicturePopupClosed after a moment
    // Asks for a popup of the completion; when it cannot be had (a built-in template that does not
    // build, an archive's that has not come within the input safety time), `missing` goes on
    // without it, so that the flow never stalls with input locked.
    void RequestWinPopup(PopupTypes type, std::function<void(BasePopup*)> show,
                         std::function<void()> missing);
    void SubscribeTopBack(bool on);
    void DrawTopPanelAbove(bool coins, bool achievements, bool tournaments);
    Core::Models::Impl::IUserModel* User() const;
    std::string Preset() const;
    PopupTypes Variant(PopupTypes phone, PopupTypes tablet) const;

    Core::Managers::PuzzlesManager* _puzzlesManager = nullptr;
    PopupsManager* _popupsManager = nullptr;
    Engine::Ref<Widgets::Preloader> preloader_;
    Engine::Coroutine showRoutine_;
    bool buttonsSubscribed_ = false, rulesSubscribed_ = false, topBackSubscribed_ = false;
    // How the taken reward's flight goes on: to the next puzzle (the advert between puzzles) or home.
    enum class TakeWay { None, Next, Home };
    TakeWay takeWay_ = TakeWay::None;
    int wins_ = 0; // OnGameWin calls, for the driver's read-out
};

} // namespace Kestrim::Pazzim::UI::Screens
