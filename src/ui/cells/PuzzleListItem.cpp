/*
 * Drives a list cell that shows either a puzzle or a pack and is bound to new models as the list
 * reuses it. ScrollCellIndex takes the model and starts UpdaveView, which hides the optional
 * parts, lays the cell out and waits its turn in UpdateOrders before asking for the picture; OnSet
 * or OnFailed then follows. The turns come from the class-wide Order counter, which spreads the
 * loads over frames. Drags are passed on to the surrounding scroll list, and taps go out through
 * OnItemSelected. Despawn empties the cell for its next use.
 */
#include "ui/cells/PuzzleListItem.h"

#include "common/Constants.h"
#include "common/MainFlags.h"
#include "content/UrlGenerator.h"
#include "content/catalog/PuzzlesManager.h"
#include "content/images/ImageLoader.h"
#include "engine/backend/Backend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Template.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsUtil.h"
#include "ui/cells/PackTexts.h"
#include "ui/popups/PopupsManager.h"
#include "ui/screens/packs/PacksAnalytics.h"
#include "ui/screens/packs/PuzzlesPacksScreenFlags.h"
#include "ui/widgets/Localized.h"
#include "ui/widgets/Views.h"

#include <algorithm>

namespace Kestrim::Pazzim::UI::ListItems {
namespace {
using Tamrook::Analytics::AnalyticsEvent;
using Tamrook::Analytics::AnalyticsUtil;
using Tamrook::Analytics::Parameters;

// The height of the screen that pointer positions are measured on, in pixels.
int ScreenHeight() {
    // A running backend's own size comes first; without one the device's height stands in.
    if (const Engine::Backend* backend = Engine::Loop::backend())
        return static_cast<int>(backend->ScreenSize().y);
    return Engine::Device::screenHeight();
}

std::string TabName() {
    switch (Screens::PuzzlesPacksScreenFlags::currentScreenState) {
    case Screens::ScreenState::CATALOG:
        return "catalog";
    case Screens::ScreenState::PACK:
        return "pack";
    case Screens::ScreenState::MAIN:
        // Leaving the switch instead of returning here gives a value outside the named states
        // "main" as well.
        break;
    }
    return "main";
}
} // namespace

void PuzzleListItem::ResetClassState() {
    OnItemSelected.Clear();
    OnRetryLoad.Clear();
    Order = 0;
    FailedCounter = 0;
}

void PuzzleListItem::Deserialize(Engine::TemplateReader& r) {
    // These two must be in the template. The others are read with Ref, and code that uses one
    // directly, such as footer or darkness, tests it first.
    r.Required("preview", preview);
    r.Required("packName", packName);
    r.Ref("price", price);
    r.Ref("adsPrice", adsPrice);
    r.Ref("debugId", debugId);
    r.Ref("lockBg", lockBg);
    r.Ref("lockIcon", lockIcon);
    r.Ref("coinIcon", coinIcon);
    r.Ref("adsBg", adsBg);
    r.Ref("adsIcon", adsIcon);
    r.Ref("darkness", darkness);
    r.Ref("maskRT", maskRT);
    r.Ref("footer", footer);
    r.Ref("debugCanvas", debugCanvas);
    r.Ref("shadow", shadow);
    r.Ref("mask", mask);
    // Left unset when absent, and UpdaveView then keeps the loader's own sprite.
    if (r.Has("puzzleLoaderBg")) puzzleLoaderBg = r.Sprite("puzzleLoaderBg");
    r.Ref("star1On", star1On);
    r.Ref("star2On", star2On);
    r.Ref("star3On", star3On);
    r.Ref("star1Bg", star1Bg);
    r.Ref("star2Bg", star2Bg);
    r.Ref("star3Bg", star3Bg);
    r.Read("tweenDuration", tweenDuration);
    r.Read("pressScale", pressScale);
}

void PuzzleListItem::ScrollCellIndex(const std::shared_ptr<Core::Models::BaseItemModel>& model) {
    transform().localScale = {1, 1, 1};
    // Worked out at each binding, so the tap tolerance follows a change of screen size.
    PossibleClickShiftThreshould = ScreenHeight() / ScreenHeightsPerClickShift;
    scrollRect = GetComponentInParent<Engine::UI::ScrollRect>();
    Widgets::SetShown(debugCanvas, Constants::DEBUG_BUILD);
    PuzzleModel = std::dynamic_pointer_cast<Models::PuzzleItemModel>(model);
    // At most one of the two models is set, and the rest of the class tells a puzzle from a pack
    // by which one it is.
    PuzzlesPackModel = PuzzleModel ? nullptr : std::dynamic_pointer_cast<Models::PuzzlesPackItemModel>(model);
    // The cell takes the present Order as its number of frames to wait, before the routine that
    // uses it starts; Order then goes up for the next cell.
    frameNumber = Order;
    if (auto* p = preview.get()) p->Reset();
    // A routine still waiting for the former model would otherwise write into the newly bound
    // cell.
    StopAllCoroutines();
    StartCoroutine(UpdaveView(0));
    Order += 1;
}

Engine::Routine PuzzleListItem::UpdaveView(float delay) {
    // A fresh binding passes 0; only a retry from OnFailed waits.
    if (delay > 0) co_await Engine::Seconds(delay);
    // The cell may still show parts of its former model, so the optional ones are hidden before
    // the Show methods turn on what applies.
    for (const auto* part : {&adsPrice, &price, &packName})
        Widgets::SetShown(*part, false);
    for (const auto* part : {&adsBg, &adsIcon, &darkness, &lockBg, &lockIcon, &coinIcon, &star1On, &star2On,
                             &star3On, &star1Bg, &star2Bg, &star3Bg})
        Widgets::SetShown(*part, false);
    if (Constants::DEBUG_BUILD) SetDebugId(PuzzlesPackModel != nullptr);

    const float multiplier = MainFlags::IsIPad ? 3.f : 2.f;
    auto* loaderBg = preview ? preview->LoaderBg() : nullptr;
    for (Engine::UI::Image* image : {mask.get(), shadow.get(), loaderBg})
        if (image) image->pixelsPerUnitMultiplier = multiplier;
    if (loaderBg && puzzleLoaderBg) loaderBg->sprite = puzzleLoaderBg;
    Widgets::SetShown(packName, true);
    Widgets::SetShown(shadow, true);
    LayOut();

    if (PuzzleModel) ShowPuzzle(*PuzzleModel);
    // Returns once the picture has been asked for, not once it has arrived, so a pack's title and
    // price wait for the cell's turn but not for the download.
    co_await UpdateOrders(PictureUrl());
    if (PuzzlesPackModel) ShowPackPrice(*PuzzlesPackModel);
}

void PuzzleListItem::LayOut() {
    // The picture keeps its shape (3:4 for a puzzle, square for a pack's preview); the footer takes
    // what is left below it, up to the picture's edge: its face fills the card's middle there (the
    // card draws only its rim, the picture hides the rest).
    auto* area = maskRT.get();
    auto* below = footer.get();
    if (!area || !below) return;
    Engine::RectTransform& picture = area->transform();
    Engine::RectTransform& rest = below->transform();
    const Engine::Rect cell = transform().rect();
    // The picture is taken to stretch across the cell: a cell 300 wide with a sizeDelta.x of -20
    // gives 280, and so a height of 280 for a pack or about 373 for a puzzle.
    const float width = cell.width + picture.sizeDelta.x;
    picture.sizeDelta.y = width * (PuzzlesPackModel ? 1.f : 4.f / 3.f);
    const float margin = -picture.anchoredPosition.y;
    // With a cell 360 high, a picture 280 high at y -10 and a footer at y 10, the footer gets 360
    // - 10 - 280 - 10 = 60. A cell too low for its picture gives 0, not a negative height.
    rest.sizeDelta.y = std::max(0.f, cell.height - margin - picture.sizeDelta.y - rest.anchoredPosition.y);
}

std::string PuzzleListItem::PictureUrl() const {
    if (PuzzlesPackModel) return Support::UrlGenerator::GetPackPreviewUrl(*PuzzlesPackModel);
    if (PuzzleModel) return Support::UrlGenerator::GetImageUrl(*PuzzleModel, true);
    return {};
}

void PuzzleListItem::ShowPuzzle(const Models::PuzzleItemModel& puzzle) {
    // The index counts from 0, so 4 is shown as level 5; idx is used when the puzzle is not found.
    const int index = IndexInPack(puzzle);
    Widgets::Write(packName,
                   Widgets::Localized("key_level") + " " + std::to_string((index < 0 ? idx : index) + 1));
    if (puzzle.IsMainPuzzle) Widgets::SetShown(darkness, IsDarkened());
    const int stars = StarsOf(puzzle);
    // Without a star even the backgrounds stay hidden; 2 stars show all three backgrounds and the
    // first two stars.
    if (stars <= 0) return;
    for (const auto* bg : {&star1Bg, &star2Bg, &star3Bg})
        Widgets::SetShown(*bg, true);
    Widgets::SetShown(star1On, true);
    Widgets::SetShown(star2On, stars > 1);
    Widgets::SetShown(star3On, stars > 2);
}

void PuzzleListItem::ShowPackPrice(const Models::PuzzlesPackItemModel& pack) {
    // A purchased pack takes this branch too, with `locked` false, which hides the lock, the coin
    // and the price together.
    if (!pack.ForAds || pack.IsPurchased()) {
        const bool locked = !pack.IsPurchased();
        for (const auto* part : {&lockIcon, &lockBg, &coinIcon})
            Widgets::SetShown(*part, locked);
        Widgets::SetShown(price, locked);
        Widgets::Write(price, PackTexts::CoinPrice(pack));
    } else {
        for (const auto* part : {&adsBg, &adsIcon})
            Widgets::SetShown(*part, true);
        Widgets::SetShown(adsPrice, true);
        Widgets::Write(adsPrice, PackTexts::AdsProgress(pack));
    }
    Widgets::Write(packName, PackTexts::Title(pack));
}

Engine::Routine PuzzleListItem::UpdateOrders(std::string url) {
    const auto* images = Core::Managers::ImageLoader::instance();
    // A picture that is already loaded needs no place in the queue and goes on after one frame.
    if (images && images->IsLoaded(url)) {
        frameNumber = 0;
        co_await Engine::NextFrame{};
    } else {
        while (frameNumber > 0) {
            co_await Engine::NextFrame{};
            --frameNumber;
        }
    }
    // Gives the turn back. A retry comes through here again without having raised Order, hence the
    // floor at 0.
    Order = std::max(Order - 1, 0);
    if (auto* p = preview.get()) {
        const Engine::Ref<PuzzleListItem> self(this);
        p->SetImage(
            url, true, false, false, 0,
            [self](bool cached, int time) {
                if (auto* cell = self.get()) cell->OnSet(cached, time);
            },
            [self] {
                if (auto* cell = self.get()) cell->OnFailed();
            },
            false);
    }
}

// Reports the cell as shown only when its picture is set. A cell emptied by Despawn has neither
// model and sends nothing.
void PuzzleListItem::OnSet(bool, int) {
    Parameters parameters;
    if (PuzzleModel) {
        const int index = IndexInPack(*PuzzleModel);
        parameters[AnalyticsEvent::ParameterLevelNumber] = (index < 0 ? idx : index) + 1;
        parameters[AnalyticsEvent::ParameterLevelName] = PuzzleModel->uid;
        parameters[AnalyticsEvent::ParameterPackId] = PuzzleModel->pack;
        parameters[AnalyticsEvent::ParameterTabId] = TabName();
        AnalyticsUtil::SendEvent(AnalyticsEvent::EventShowLevel, parameters);
    } else if (PuzzlesPackModel) {
        Screens::PacksAnalytics::PackAction(*PuzzlesPackModel, "show", TabName());
    }
}

void PuzzleListItem::OnFailed() {
    // The counter is class-wide, so failures of different cells add up: the first two may retry,
    // the third opens the popup and starts the count again from 0.
    const int before = FailedCounter++;
    if (before >= 2) {
        FailedCounter = 0;
        ShowBadConnectionPopup();
        return;
    }
    // Without a network the cell keeps its loading look until the list is filled again.
    if (Engine::Device::internetReachability() != Engine::NetworkReachability::NotReachable &&
        gameObject()->activeInHierarchy())
        StartCoroutine(UpdaveView(RetrySeconds));
}

void PuzzleListItem::ShowBadConnectionPopup() {
    PopupsManager* popups = PopupsManager::instance();
    // Several cells can fail close together; this keeps them to one popup.
    if (!popups || popups->IsPopupAdded(PopupTypes::BadConnectionPopup)) return;
    if (BasePopup* popup = popups->AddPopup(PopupTypes::BadConnectionPopup)) {
        // The retry goes to the listeners of OnRetryLoad and captures no cell, so it still works
        // when the failed cell is gone.
        popup->SetAcceptCallback([] { OnRetryLoad.Invoke(); });
        popup->Show();
    }
}

void PuzzleListItem::SetDebugId(bool isCategory) {
    std::string text;
    if (isCategory && PuzzlesPackModel) {
        text = "id:" + std::to_string(PuzzlesPackModel->ID()) + " - " +
               std::to_string(PuzzlesPackModel->puzzles.size());
    } else if (PuzzleModel) {
        text = "id:" + std::to_string(PuzzleModel->ID()) + " uid:" + PuzzleModel->uid;
        if (PuzzleModel->IsForLives) text += " lives";
        if (PuzzleModel->IsBonusPuzzle) text += " bonus";
    }
    Widgets::Write(debugId, text);
}

int PuzzleListItem::StarsOf(const Models::PuzzleItemModel& puzzle) {
    int stars = 0;
    // The highest slot with a value above 0 decides: for main puzzle 57, "57_0" and "57_2" give 3
    // stars even without "57_1". Other puzzles put the pack first, as in "4_57_2".
    for (int d = 0; d < 3; ++d) {
        const std::string key =
            puzzle.IsMainPuzzle
                ? std::to_string(puzzle.ID()) + "_" + std::to_string(d)
                : std::to_string(puzzle.pack) + "_" + std::to_string(puzzle.ID()) + "_" + std::to_string(d);
        if (Engine::PlayerPrefs::GetInt(key) > 0) stars = d + 1;
    }
    return stars;
}

int PuzzleListItem::IndexInPack(const Models::PuzzleItemModel& puzzle) {
    const auto* catalog = Core::Managers::PuzzlesManager::instance();
    if (!catalog) return -1;
    for (const auto& pack : catalog->PuzzlesPacks()) {
        if (pack->ID() != puzzle.pack) continue;
        const auto& puzzles = pack->puzzles;
        // Compares addresses, not ids, so the puzzle must be the catalog's own object; a copy
        // gives -1.
        for (size_t i = 0; i < puzzles.size(); ++i)
            if (puzzles[i].get() == &puzzle) return static_cast<int>(i);
    }
    return -1;
}

bool PuzzleListItem::IsDarkened() const {
    if (!PuzzleModel || !PuzzleModel->IsMainPuzzle) return false;
    const int index = IndexInPack(*PuzzleModel);
    // The level counts from 0 like the index: at 5, index 5 is open and index 6 is dark.
    return Core::Managers::PuzzlesManager::CurrentMaxMainLevel() < (index < 0 ? idx : index);
}

void PuzzleListItem::OnPointerDown(Engine::UI::PointerEventData& e) {
    // Auto-kill is off so that one tween serves later presses and can still be played backwards
    // after it has finished.
    if (tweener)
        tweener.Restart();
    else
        tweener = Engine::Tweens::DOScale(gameObject(), pressScale, tweenDuration).SetAutoKill(false);
    pressPoint = e.screenPosition;
}

void PuzzleListItem::OnPointerUp(Engine::UI::PointerEventData&) {
    // A release during a drag is left to OnEndDrag, which decides whether it was a tap.
    if (dragging) return;
    PlayBackwards();
    Tap();
}

void PuzzleListItem::OnInitializePotentialDrag(Engine::UI::PointerEventData& e) {
    if (auto* list = scrollRect.get()) list->OnInitializePotentialDrag(e);
}

void PuzzleListItem::OnBeginDrag(Engine::UI::PointerEventData& e) {
    if (auto* list = scrollRect.get()) list->OnBeginDrag(e);
    // A press still animating is allowed to finish before it turns back; otherwise the cell turns
    // back at once.
    if (tweener && tweener.IsPlaying() && !tweener.IsBackwards()) {
        const Engine::Ref<PuzzleListItem> self(this);
        tweener.OnComplete([self] {
            if (auto* cell = self.get()) cell->PlayBackwards();
        });
    } else {
        PlayBackwards();
    }
    dragging = true;
}

void PuzzleListItem::OnDrag(Engine::UI::PointerEventData& e) {
    if (auto* list = scrollRect.get()) list->OnDrag(e);
}

void PuzzleListItem::OnEndDrag(Engine::UI::PointerEventData& e) {
    if (auto* list = scrollRect.get()) list->OnEndDrag(e);
    dragging = false;
    PlayBackwards();
    // Only the distance from press to release counts, not the path between: with a threshold of
    // 40, letting go 30 pixels away is still a tap.
    if (Engine::Vector2::Distance(e.screenPosition, pressPoint) <=
        static_cast<float>(PossibleClickShiftThreshould))
        Tap();
}

void PuzzleListItem::PlayBackwards() {
    if (!tweener) return;
    // Drops the handler OnBeginDrag may have set; left in place, it would turn a later press back
    // while the finger is still down.
    tweener.OnComplete(nullptr);
    tweener.PlayBackwards();
}

void PuzzleListItem::Tap() {
    // The shade doubles as the lock: while it is shown, the cell does not answer taps.
    if (darkness && darkness->activeSelf()) return;
    OnItemSelected.Invoke(this);
}

void PuzzleListItem::Despawn() {
    // The tween does not kill itself, so it is ended here and emptied; the next press then makes a
    // new one.
    tweener.Kill();
    tweener = {};
    transform().localScale = {1, 1, 1};
    PuzzleModel.reset();
    PuzzlesPackModel.reset();
    if (auto* p = preview.get()) {
        // Cancelled before the reset, so that a late picture does not land in a cell waiting for
        // reuse.
        p->CancelLoad();
        p->State = Widgets::ImageSetter::ImageLoaderStates::Sleeping;
        p->Reset();
    }
}

} // namespace Kestrim::Pazzim::UI::ListItems
