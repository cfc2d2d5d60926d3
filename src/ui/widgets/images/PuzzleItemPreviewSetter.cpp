/*
 * Brings a picture from the image loader, or one the caller already has, into the view. SetImage
 * remembers the URL, raises the overlay and starts a request; its completion hands the texture to
 * SetLocalTexture, which takes the overlay down and leads to ShowSprite, at once or at the end of
 * the frame. ShowSprite is the one place that sets isImageSet, which together with lastUrl lets a
 * repeated request finish without loading. Reset clears both and gives the texture up later.
 */
#include "ui/widgets/images/PuzzleItemPreviewSetter.h"

#include "common/Constants.h"
#include "content/images/ImageLoader.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"
#include "engine/texture/Sprite.h"
#include "ui/widgets/Views.h"

#include <algorithm>

namespace Kestrim::Pazzim::UI::Widgets {
void PuzzleItemPreviewSetter::Deserialize(Engine::TemplateReader& reader) {
    ImageSetter::Deserialize(reader);
    reader.Ref("loadingInProcessBgObject", loadingInProcessBgObject);
    reader.Ref("loadingInProcessIconObject", loadingInProcessIconObject);
    reader.Ref("loadingInProcessTextObject", loadingInProcessTextObject);
    reader.Ref("debugProgressBar", debugProgressBar);
    reader.Ref("debugProgressBarBg", debugProgressBarBg);
    reader.Read("fadeDuration", fadeDuration);
    reader.Read("fadeDurationLoaded", fadeDurationLoaded);
}

void PuzzleItemPreviewSetter::SetImage(const std::string& url, bool nonReadable, bool needCut,
                                       bool highPriority, int timeout, SetCallback OnSet,
                                       FailedCallback OnFailed, bool isReplacing) {
    State = ImageLoaderStates::Loading;
    // The URL alone is not enough: lastUrl already holds the new address while its load is
    // running, and keeps it after a failure.
    if (isImageSet && url == lastUrl) {
        // The picture is already up: nothing to load, and the state says so.
        State = ImageLoaderStates::ImageSet;
        if (OnSet) OnSet(false, 0);
        return;
    }
    lastUrl = url;
    isImageSet = false;
    auto* images = Core::Managers::ImageLoader::instance();
    // Asked before the request starts, because the length of the overlay's fade depends on whether
    // the picture was there beforehand.
    const bool isLoaded = images && images->IsLoaded(url);
    // When replacing, the overlay is not raised, so the old picture stays in view until the new
    // one comes.
    if (!isReplacing) SetLoaderState(true, false);
    // The old listener must go before loader is overwritten below, or it could no longer be
    // removed and an older picture could replace a newer one.
    ReleaseLoader();
    if (!images) {
        State = ImageLoaderStates::Sleeping;
        if (OnFailed) OnFailed();
        return;
    }
    // The callbacks hold a weak reference, since the component may be destroyed while the request
    // runs.
    const Engine::Ref<PuzzleItemPreviewSetter> self(this);
    loader = images->LoadImageAsync(
        url, nonReadable,
        [self](float progress) {
            if (auto* setter = self.get()) setter->OnProgress(progress);
        },
        [self, needCut, isLoaded, OnSet = std::move(OnSet),
         OnFailed = std::move(OnFailed)](Engine::TexturePtr texture, bool cached, int milliseconds) {
            auto* setter = self.get();
            if (!setter) return; // the view went away with its request
            // Cleared before OnSet or OnFailed runs, so that a callback which starts another load
            // keeps the new listener.
            setter->loader.reset();
            if (!texture) {
                // The overlay stays as it is; the owner decides what the player sees.
                setter->State = ImageLoaderStates::Sleeping;
                if (OnFailed) OnFailed();
                return;
            }
            setter->SetLocalTexture(std::move(texture), needCut, isLoaded, true);
            if (OnSet) OnSet(cached, milliseconds);
        },
        highPriority, timeout);
}

void PuzzleItemPreviewSetter::OnProgress(float progress) {
    if (!Constants::DEBUG_BUILD) return;
    ShowDebugBars(true);
    if (auto* bar = debugProgressBar.get()) bar->SetFillAmount(progress);
}

void PuzzleItemPreviewSetter::ShowDebugBars(bool shown) {
    SetShown(debugProgressBar, shown);
    SetShown(debugProgressBarBg, shown);
}

void PuzzleItemPreviewSetter::SetLocalTexture(Engine::TexturePtr tex, bool needCut, bool isLoaded,
                                              bool animation) {
    if (animation) {
        // The fade argument only picks the length: a fresh download fades for fadeDuration, a
        // picture that was already loaded for fadeDurationLoaded.
        SetLoaderState(false, !isLoaded);
    } else {
        SetShown(loadingInProcessIconObject, false);
        SetShown(loadingInProcessTextObject, false);
        SetShown(loadingInProcessBgObject, false);
    }
    if (!tex) return;
    // With needCut, State and isImageSet change only at the end of the frame, not by the time this
    // method returns.
    if (needCut)
        StartCoroutine(CutAtEndOfFrame(std::move(tex)));
    else
        ShowSprite(tex, false);
}

// Takes the texture by value, so the routine keeps it alive across the wait.
Engine::Routine PuzzleItemPreviewSetter::CutAtEndOfFrame(Engine::TexturePtr tex) {
    co_await Engine::EndOfFrame{};
    ShowSprite(tex, true);
}

void PuzzleItemPreviewSetter::ShowSprite(const Engine::TexturePtr& tex, bool needCut) {
    ShowDebugBars(false);
    auto* image = preview.get();
    if (!image) return;
    image->sprite = nullptr;
    // A 1024 x 768 texture gives a side of 768, so the rightmost 256 columns are left out.
    if (needCut) {
        // The square of the shorter side from the texture's lower-left corner.
        const float side = static_cast<float>(std::min(tex->width(), tex->height()));
        image->sprite =
            Engine::Sprite::Create(tex, Engine::Rect{0, 0, side, side}, {0.5f, 0.5f}, SpritePixelsPerUnit);
    } else {
        const Engine::Rect whole{0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
        image->sprite = Engine::Sprite::Create(tex, whole, {0.5f, 0.5f}, SpritePixelsPerUnit);
    }
    // Reset leaves the view fully transparent, so the colour must be restored for the picture to
    // be seen.
    image->color = Engine::Color::white();
    isImageSet = true;
    image->SetEnabled(true);
    State = ImageLoaderStates::ImageSet;
}

void PuzzleItemPreviewSetter::SetLoaderState(bool isLoading, bool fade) {
    auto* bg = loadingInProcessBgObject.get();
    if (isLoading) {
        // A fade-out still running would otherwise go on and switch off the background that is
        // raised here.
        bgLoaderTweener.Kill();
        if (bg) {
            // An earlier fade has left the alpha at 0, so activating the object alone would show
            // nothing.
            bg->color = Engine::Color::white();
            bg->gameObject()->SetActive(true);
        }
        SetShown(loadingInProcessIconObject, true);
        SetShown(loadingInProcessTextObject, true);
        return;
    }
    if (bg) {
        bgLoaderTweener.Kill();
        const Engine::Ref<Engine::UI::Image> bgRef(bg);
        bgLoaderTweener =
            Engine::UI::DOFade(bg, 0, fade ? fadeDuration : fadeDurationLoaded).OnComplete([bgRef] {
                if (auto* b = bgRef.get()) b->gameObject()->SetActive(false);
            });
    }
    // Icon and text vanish at once; only the background fades.
    SetShown(loadingInProcessIconObject, false);
    SetShown(loadingInProcessTextObject, false);
}

void PuzzleItemPreviewSetter::Reset() {
    auto* image = preview.get();
    if (image) image->color = Engine::Color{0, 0, 0, 0};
    isImageSet = false;
    State = ImageLoaderStates::Sleeping;
    lastUrl.clear();
    if (image && image->sprite) {
        // Cells are recycled while their old picture may still be drawn this frame: the texture
        // is given up a little later, and freed unless someone else still shows it.
        auto held = std::make_shared<Engine::TexturePtr>(image->sprite->texture());
        image->sprite = nullptr;
        Invoke("ReleaseTexture", TextureReleaseDelaySeconds, [held] {
            // A count of 1 means that this holder is the last owner. Copies of the callback share
            // the one TexturePtr inside held, so they do not raise the count.
            if (*held && held->use_count() == 1) (*held)->Destroy();
            held->reset();
        });
    }
    // Without this, a late picture for the former cell could appear in the recycled one.
    ReleaseLoader();
    SetLoaderState(true, false);
    if (Constants::DEBUG_BUILD) ShowDebugBars(false);
}

} // namespace Kestrim::Pazzim::UI::Widgets
