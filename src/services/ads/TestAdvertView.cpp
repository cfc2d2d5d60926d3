/*
 * Shows a test advert whose countdown has to run out before its close button appears. Open builds
 * the view and draws its first state, then Update lowers remaining_ frame by frame while
 * ShowRemaining swaps the countdown for the button. Close and Skip both end in Finish, which
 * destroys the object and reports whether the advert was watched. remaining_ alone decides that
 * answer, and finished_ makes the end final, so later clicks, closes and skips have no effect.
 */
#include "services/ads/TestAdvertView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

#include <cmath>

namespace Tamrook::Ads {
namespace {
// A quilt of soft squares in the game's colours: the advert's picture, made once.
Engine::SpritePtr AdvertPicture() {
    // The static local is filled on the first call and then shared by later adverts, so the 65,536
    // pixels are painted a single time per run.
    static Engine::SpritePtr sprite = [] {
        constexpr int size = 256, cells = 8;
        const Engine::Color32 palette[] = {{0x3C, 0xC3, 0x7A}, {0x5B, 0x8D, 0xEF}, {0xFF, 0x9F, 0x1C},
                                           {0xFF, 0xC8, 0x3D}, {0xF2, 0x5C, 0x54}, {0x4A, 0x3B, 0x7A}};
        auto texture = std::make_shared<Engine::Texture2D>(size, size);
        texture->name = "test_advert_picture";
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Multiplying before dividing keeps the integer maths exact: each patch is 32
                // pixels wide, so x = 70, y = 40 gives cx = 2, cy = 1 and palette entry (2 + 2) %
                // 6 = 4.
                const int cx = x * cells / size, cy = y * cells / size;
                Engine::Color32 c = palette[(cx + 2 * cy) % 6]; // diagonal bands of colour
                // A darker seam between the patches.
                const int u = x % (size / cells), v = y % (size / cells);
                // The first two pixel columns and rows of a patch form the seam, so it shows on
                // the patch's low-x and low-y sides.
                if (u < 2 || v < 2) c = {0x2B, 0x23, 0x50};
                texture->SetPixel(x, y, c);
            }
        texture->Apply();
        return Engine::Sprite::Create(texture);
    }();
    return sprite;
}
} // namespace

TestAdvertView::TestAdvertView() {
    // Both callbacks capture this, so they may run only while the view exists.
    RegisterAction("Close", [this] { Close(); });
    RegisterAction("Click", [this] { Click(); });
}

void TestAdvertView::Deserialize(Engine::TemplateReader& reader) {
    reader.Ref("_picture", _picture);
    reader.Ref("_countdown", _countdown);
    reader.Ref("_kind", _kind);
    reader.Ref("_closeButton", _closeButton);
}

TestAdvertView* TestAdvertView::Open(bool rewarded, float seconds, Handlers handlers) {
    auto t = Engine::Resources::LoadTemplate(TemplatePath);
    Engine::GameObject* root = t ? t->Instantiate() : nullptr;
    auto* view = root ? root->GetComponent<TestAdvertView>() : nullptr;
    // A template that loads but lacks this component leaves a finished object behind, so the root
    // is destroyed before returning null; otherwise it would stay in the scene with no owner.
    if (!view) {
        Engine::Debug::LogError(std::string("Test advert: cannot build ") + TemplatePath);
        if (root) Engine::Object::DestroyImmediate(root);
        return nullptr;
    }
    root->DontDestroyOnLoad();
    view->rewarded_ = rewarded;
    // A negative duration becomes 0, which means no countdown: the ShowRemaining call below then
    // offers the close button at once.
    view->remaining_ = std::max(0.f, seconds);
    view->handlers_ = std::move(handlers);
    if (auto* picture = view->_picture.get()) picture->sprite = AdvertPicture();
    if (auto* kind = view->_kind.get()) kind->SetText(rewarded ? "Rewarded" : "Interstitial");
    view->ShowRemaining();
    return view;
}

void TestAdvertView::Update() {
    // Once the time is used up there is nothing left to redraw, because the frame that reached 0
    // has already called ShowRemaining.
    if (finished_ || remaining_ <= 0) return;
    remaining_ = std::max(0.f, remaining_ - Engine::Time::unscaledDeltaTime());
    ShowRemaining();
}

void TestAdvertView::ShowRemaining() {
    // Countdown and close button are exact opposites, so one of them is active at a time. Either
    // reference may be missing from the template without stopping the other from being updated.
    const bool counting = remaining_ > 0;
    if (auto* countdown = _countdown.get()) {
        countdown->gameObject()->SetActive(counting);
        // Rounding up keeps the last second visible as 1: 4.2 seconds left shows 5, and 0.3 shows
        // 1 until the label is hidden at 0.
        countdown->SetText(std::to_string(static_cast<int>(std::ceil(remaining_))));
    }
    if (auto* close = _closeButton.get()) close->SetActive(!counting);
}

void TestAdvertView::Close() {
    // A press during the countdown is ignored, so by this path the advert can only end as watched.
    if (remaining_ <= 0) Finish(true);
}

void TestAdvertView::Skip() {
    // Unlike Close this works at any time; skipping after the countdown has reached 0 still
    // reports the advert as watched.
    Finish(remaining_ <= 0);
}

void TestAdvertView::Click() {
    if (!finished_ && handlers_.onClicked) handlers_.onClicked();
}

void TestAdvertView::Finish(bool watched) {
    if (finished_) return;
    finished_ = true;
    // The handler is moved to a local before the object is destroyed and is called last, so the
    // call does not depend on the view's members. finished_ is already set by then, so a handler
    // that calls Close or Skip again returns at the top.
    auto onClosed = std::move(handlers_.onClosed);
    Engine::Object::Destroy(gameObject());
    if (onClosed) onClosed(watched);
}

} // namespace Tamrook::Ads
