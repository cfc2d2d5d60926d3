/*
 * Shows one event and rewrites its remaining time at a fixed interval. SetEvent stores a copy and
 * fills title and picture; Update then paces UpdateTimer, which works out the time left from the
 * clock.
 */
#include "ui/screens/packs/EventBannerListItem.h"

#include "common/utils/CommonUtils.h"
#include "content/UrlGenerator.h"
#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/resources/Template.h"

#include <algorithm>

namespace Kestrim::Pazzim::UI::Screens {

void EventBannerListItem::Deserialize(Engine::TemplateReader& r) {
    r.Required("timer", timer);
    r.Ref("title", title);
    r.Ref("preview", preview);
    r.Ref("button", button);
    r.Read("timerSecond", timerSecond);
}

void EventBannerListItem::SetEvent(const Data::JSONEvent& event) {
    // Setting the same event again refreshes the title but doesn't request the picture a second
    // time.
    const bool changed =
        !currentEvent || currentEvent->date != event.date || currentEvent->title != event.title;
    currentEvent = event;
    // At zero the next Update writes the timer at once instead of waiting out an interval.
    timerSecondCounter = 0;
    if (auto* label = title.get()) label->SetText(event.title);
    if (changed)
        if (auto* picture = preview.get())
            picture->SetImage(Support::UrlGenerator::GetEventImageUrl(event.image), true, false, false, 0,
                              nullptr, nullptr);
}

std::string EventBannerListItem::FormatTime(double seconds) {
    // For example, 3725 seconds read "1h 02m 05s".
    return Utils::CountdownParts::From(seconds).HoursText();
}

void EventBannerListItem::UpdateTimer() {
    if (!currentEvent) return;
    const auto start = currentEvent->Start();
    if (!start) return;
    // The duration is in days: a start on the 1st with 3 days ends on the 4th.
    const Engine::DateTime end = start->AddDays(currentEvent->duration);
    // Once the event is over the time left stays at zero instead of going negative.
    const double left = std::max(0.0, end.SecondsSince(Engine::Clock::Now()));
    if (auto* label = timer.get()) label->SetText(FormatTime(left));
}

void EventBannerListItem::Update() {
    if (!currentEvent) return;
    timerSecondCounter -= Engine::Time::deltaTime();
    if (timerSecondCounter > 0) return;
    // Time overshot is dropped, which can't make the countdown drift because UpdateTimer reads the
    // clock afresh.
    timerSecondCounter = timerSecond;
    UpdateTimer();
}

} // namespace Kestrim::Pazzim::UI::Screens
