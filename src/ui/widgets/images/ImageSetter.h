#pragma once
// Base of the view components that show a picture fetched by the image loader in an image view:
// the view, the listener of the running request (released when the load is cancelled or the
// component goes away) and the loading state. Template value: "preview" (the image view; default:
// the Image on the same object).
#include "content/images/ImageLoadingTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"

#include <functional>
#include <string>

namespace Kestrim::Pazzim::UI::Widgets {

class ImageSetter : public Engine::Behaviour {
public:
    enum class ImageLoaderStates { Sleeping = 0, Loading = 1, ImageSet = 2 };
    using SetCallback = std::function<void(bool cached, int milliseconds)>;
    using FailedCallback = std::function<void()>;

    Engine::Ref<Engine::UI::Image> preview;
    ImageLoaderStates State = ImageLoaderStates::Sleeping;

    std::string GetState() const; // "Sleeping", "Loading" or "ImageSet"
    Engine::UI::Image* GetImage() const { return preview.get(); }
    void ShowImage();
    void CancelLoad(); // releases the running request; Loading becomes Sleeping
    void HideImage();  // CancelLoad, then Sleeping

    // Asks for the picture at url. OnSet gets (cached, milliseconds) once it is shown; OnFailed
    // when it cannot be had. Both may be empty.
    virtual void SetImage(const std::string& url, bool nonReadable, bool needCut, bool highPriority,
                          int timeout, SetCallback OnSet, FailedCallback OnFailed,
                          bool isReplacing = false) = 0;

    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void Awake() override;     // the view draws simple and keeps the picture's aspect
    void OnDestroy() override; // the request goes with the view

    // Removes the listener of the running request from the loader.
    void ReleaseLoader();
    Core::Managers::ImageLoadingCallbackPtr loader; // the listener of the running request; empty when idle
};

} // namespace Kestrim::Pazzim::UI::Widgets
