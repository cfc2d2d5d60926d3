/*
 * Holds the image view, the load state and the request listener for derived setters, which do the
 * loading. Cancelling, hiding and destruction all go through ReleaseLoader, so that no listener is
 * left behind.
 */
#include "ui/widgets/images/ImageSetter.h"

#include "content/images/ImageLoader.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"

namespace Kestrim::Pazzim::UI::Widgets {

void ImageSetter::Deserialize(Engine::TemplateReader& reader) {
    if (reader.Has("preview")) reader.Ref("preview", preview);
}

void ImageSetter::Awake() {
    // Runs only when the template named no view.
    if (!preview) preview = GetComponent<Engine::UI::Image>();
    if (auto* image = preview.get()) {
        image->type = Engine::UI::Image::Type::Simple;
        image->preserveAspect = true;
    }
}

void ImageSetter::OnDestroy() {
    ReleaseLoader();
}

std::string ImageSetter::GetState() const {
    switch (State) {
    case ImageLoaderStates::Loading:
        return "Loading";
    case ImageLoaderStates::ImageSet:
        return "ImageSet";
    case ImageLoaderStates::Sleeping:
        break;
    }
    return "Sleeping";
}

void ImageSetter::ShowImage() {
    if (auto* image = preview.get()) image->SetEnabled(true);
}

// Without a listener this does nothing, so it can be called repeatedly; the pointer is dropped
// even when the image loader no longer exists.
void ImageSetter::ReleaseLoader() {
    if (!loader) return;
    if (auto* images = Core::Managers::ImageLoader::instance()) images->RemoveCallback(loader);
    loader.reset();
}

void ImageSetter::CancelLoad() {
    ReleaseLoader();
    // ImageSet survives a cancel, because the picture is still in the view.
    if (State == ImageLoaderStates::Loading) State = ImageLoaderStates::Sleeping;
}

void ImageSetter::HideImage() {
    CancelLoad();
    State = ImageLoaderStates::Sleeping;
}

} // namespace Kestrim::Pazzim::UI::Widgets
