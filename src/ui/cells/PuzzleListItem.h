#pragma once
// One cell of the packs screen's grid: a puzzle (level number, progress stars, darkened past the
// furthest main-line level) or a catalog pack (name, lock and coin price, or the advert progress).
// Each new model resets the cell and loads its picture through the preview setter; the requests
// of freshly filled cells are spread over frames (Order). A tap that moved no farther than a few
// screen pixels selects the cell; drags go to the list. Three failed pictures in a row open one
// BadConnectionPopup. Template values: every view field below by its name; "footer" holds the
// label, stars and prices under the picture.
#include "content/records/PuzzlesPackItemModel.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/texture/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/widgets/images/PuzzleItemPreviewSetter.h"

#include <memory>
#include <string>

namespace Kestrim::Pazzim::UI::ListItems {

class PuzzleListItem : public Engine::Behaviour,
                       public Engine::UI::IPointerDownHandler,
                       public Engine::UI::IPointerUpHandler,
                       public Engine::UI::IInitializePotentialDragHandler,
                       public Engine::UI::IBeginDragHandler,
                       public Engine::UI::IDragHandler,
                       public Engine::UI::IEndDragHandler {
public:
    using ObjectRef = Engine::Ref<Engine::GameObject>;
    using ImageRef = Engine::Ref<Engine::UI::Image>;
    using TextRef = Engine::Ref<Engine::UI::Text>;

    static inline Engine::Event<PuzzleListItem*> OnItemSelected; // a cell was tapped
    static inline Engine::Event<> OnRetryLoad; // the player accepted the bad-connection popup
    static inline int Order = 0;         // frames the next filled cell waits before asking for a picture
    static inline int FailedCounter = 0; // picture failures since the last bad-connection popup
    static void ResetClassState();

    static constexpr int InitialClickShift = 25;
    static constexpr int ScreenHeightsPerClickShift = 30;
    static constexpr float RetrySeconds = 1;

    int PossibleClickShiftThreshould = InitialClickShift; // screen pixels a tap may move
    float tweenDuration = 0.1f;
    float pressScale = 0.955f;

    Engine::Ref<Widgets::PuzzleItemPreviewSetter> preview;
    TextRef packName, price, adsPrice, debugId;
    ObjectRef lockBg, lockIcon, coinIcon, adsBg, adsIcon, darkness, maskRT, footer, debugCanvas;
    ImageRef shadow, mask;
    Engine::SpritePtr puzzleLoaderBg; // the loading background's sprite
    ObjectRef star1On, star2On, star3On, star1Bg, star2Bg, star3Bg;
    int idx = 0; // the cell's index in the list
    std::shared_ptr<Models::PuzzleItemModel> PuzzleModel;
    std::shared_ptr<Models::PuzzlesPackItemModel> PuzzlesPackModel;

    // Fills the cell with a puzzle or a pack.
    void ScrollCellIndex(const std::shared_ptr<Core::Models::BaseItemModel>& model);
    void Despawn(); // the pool takes the cell back
    void ShowBadConnectionPopup();
    void SetDebugId(bool isCategory);
    void OnSet(bool cached, int time);

    // The stars a puzzle has earned: 1 + the hardest difficulty completed, 0 when none is.
    static int StarsOf(const Models::PuzzleItemModel& puzzle);
    static int IndexInPack(const Models::PuzzleItemModel& puzzle); // 0-based; -1 when not found
    bool IsDarkened() const;

    void OnPointerDown(Engine::UI::PointerEventData& e) override;
    void OnPointerUp(Engine::UI::PointerEventData& e) override;
    void OnInitializePotentialDrag(Engine::UI::PointerEventData& e) override;
    void OnBeginDrag(Engine::UI::PointerEventData& e) override;
    void OnDrag(Engine::UI::PointerEventData& e) override;
    void OnEndDrag(Engine::UI::PointerEventData& e) override;

    void Deserialize(Engine::TemplateReader& reader) override;

private:
    Engine::Routine UpdaveView(float delay);
    Engine::Routine UpdateOrders(std::string url);
    void LayOut();
    void ShowPuzzle(const Models::PuzzleItemModel& puzzle);
    void ShowPackPrice(const Models::PuzzlesPackItemModel& pack);
    void OnFailed();
    void Tap();
    void PlayBackwards();
    std::string PictureUrl() const;

    Engine::Vector2 pressPoint; // screen pixels
    Engine::TweenHandle tweener;
    Engine::Ref<Engine::UI::ScrollRect> scrollRect;
    bool dragging = false;
    int frameNumber = 0;
};

} // namespace Kestrim::Pazzim::UI::ListItems
