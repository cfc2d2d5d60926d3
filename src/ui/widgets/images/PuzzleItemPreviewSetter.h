#pragma once
// Shows a puzzle or pack picture from the image loader: a loading overlay (background, spinner,
// text) while the picture comes, faded out when it arrives (quicker for a picture from the disk
// cache), then the picture as a sprite. Owns the texture it shows: Reset gives it up 3 s later.
// On a failure the overlay stays as it is and the owner decides (OnFailed). Template values:
// "loadingInProcessBgObject" (Image), "loadingInProcessIconObject", "loadingInProcessTextObject",
// "debugProgressBar", "debugProgressBarBg" (Images, shown in a debug build only), "fadeDuration",
// "fadeDurationLoaded"; each part may be absent.
#include "engine/texture/Texture2D.h"
#include "engine/tween/Tween.h"
#include "ui/widgets/images/ImageSetter.h"

namespace Kestrim::Pazzim::UI::Widgets {

class PuzzleItemPreviewSetter : public ImageSetter {
public:
    static constexpr float TextureReleaseDelaySeconds = 3;
    static constexpr float SpritePixelsPerUnit = 100;

    Engine::Ref<Engine::UI::Image> loadingInProcessBgObject;
    Engine::Ref<Engine::GameObject> loadingInProcessIconObject, loadingInProcessTextObject;
    Engine::Ref<Engine::UI::Image> debugProgressBar, debugProgressBarBg;
    float fadeDuration = 0.27f;      // overlay fade after a download
    float fadeDurationLoaded = 0.1f; // overlay fade for a picture from the disk cache

    void SetImage(const std::string& url, bool nonReadable, bool needCut, bool highPriority, int timeout,
                  SetCallback OnSet, FailedCallback OnFailed, bool isReplacing = false) override;
    // Shows a texture the caller already has; needCut shows its lower-left square only (from the
    // end of this frame); isLoaded picks the shorter fade; without animation the overlay goes at once.
    void SetLocalTexture(Engine::TexturePtr tex, bool needCut, bool isLoaded, bool animation);
    void Reset(); // back to empty, overlay up (cells call it when they are recycled)

    bool IsImageSet() const { return isImageSet; }
    Engine::UI::Image* LoaderBg() const { return loadingInProcessBgObject.get(); }
    const std::string& LastUrl() const { return lastUrl; }

    void Deserialize(Engine::TemplateReader& reader) override;

private:
    void SetLoaderState(bool isLoading, bool fade);
    void OnProgress(float progress);
    void ShowSprite(const Engine::TexturePtr& tex, bool needCut);
    Engine::Routine CutAtEndOfFrame(Engine::TexturePtr tex);
    void ShowDebugBars(bool shown);

    bool isImageSet = false;
    std::string lastUrl;
    Engine::TweenHandle bgLoaderTweener;
};

} // namespace Kestrim::Pazzim::UI::Widgets
