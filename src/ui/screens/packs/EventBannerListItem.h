#pragma once
// The event banner of the packs screen's carousel: the running event's title, picture and the
// time left, counted down once a second. Template values: "timer", "title" (Texts), "preview" (a
// PuzzleItemPreviewSetter for the event picture, optional), "button" (the banner's tap).
#include "content/catalog/CatalogDocuments.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/widgets/images/PuzzleItemPreviewSetter.h"

#include <optional>
#include <string>

namespace Kestrim::Pazzim::UI::Screens {

class EventBannerListItem : public Engine::Behaviour {
public:
    std::optional<Data::JSONEvent> currentEvent;
    Engine::Ref<Engine::UI::Text> timer, title;
    Engine::Ref<Widgets::PuzzleItemPreviewSetter> preview;
    Engine::Ref<Engine::UI::Button> button;
    float timerSecondCounter = 0;
    float timerSecond = 1;

    void SetEvent(const Data::JSONEvent& event); // shows it; the timer is written on the next frame
    // "{0}h {1}{2}m {3}{4}s": hours unpadded, minutes and seconds with a leading "0" below 10.
    static std::string FormatTime(double seconds);
    void UpdateTimer(); // the time left of the event in the timer label

    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void Update() override;
};

} // namespace Kestrim::Pazzim::UI::Screens
