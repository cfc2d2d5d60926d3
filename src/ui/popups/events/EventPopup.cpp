/*
 * Shows the running event's picture under its pieces, opens a puzzle for a tapped piece and pays
 * the reward once enough are solved. InternalShow copies the current event into currentEvent, and
 * the piece, claim and timer code does nothing while that is empty. The solved count is read from
 * stored marks during a show and stays as it is until the next one. A claim goes through
 * ClaimsInFlight, then the coin flight, then CoinFlows, and completes even if the popup has gone
 * meanwhile.
 */
#include "ui/popups/events/EventPopup.h"

#include "common/Constants.h"
#include "common/localization/Localized.h"
#include "common/sound/SoundManager.h"
#include "common/utils/CommonUtils.h"
#include "content/UrlGenerator.h"
#include "content/catalog/PuzzlesManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Template.h"
#include "engine/ui/Canvas.h"
#include "player/achievements/AchievementsManager.h"
#include "player/economy/CoinFlows.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsUtil.h"
#include "ui/popups/PopupCoinFlight.h"
#include "ui/popups/PopupsManager.h"
#include "ui/widgets/coins/PlayerCoins.h"

#include <algorithm>
#include <cmath>

namespace Kestrim::Pazzim::UI::Popups {
namespace {
using Core::Managers::PuzzlesManager;
using Engine::PlayerPrefs;
using Tamrook::Analytics::AnalyticsEvent;
using Tamrook::Analytics::AnalyticsUtil;

void SetShown(Engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void PlayClick() {
    if (auto* sound = Sound::Managers::SoundManager::instance()) sound->PlaySFX("click");
}

} // namespace

// A negative time counts as 0, so an event that is over shows zeros. 3725 seconds give "1h 02m
// 05s".
std::string EventPopup::FormatTime(double seconds) {
    return Utils::CountdownParts::From(std::max(0.0, seconds)).HoursText();
}

// The format is also the format of marks already stored on players' devices: changing it would
// make their solved puzzles look unsolved.
std::string EventPopup::SolvedKey(const Data::JSONEvent& event, const Data::JSONPuzzle& puzzle) {
    return "event_" + event.date + "_" + std::to_string(puzzle.id);
}

EventPopup::EventPopup() {
    // Names count from 1 and positions from 0: "Piece1" is position 0 and "Piece9" is position 8.
    for (int i = 0; i < PieceCount; ++i)
        RegisterAction("Piece" + std::to_string(i + 1), [this, i] { OnPieceClick(i); });
    RegisterAction("Claim", [this] { OnClaimClick(); });
}

void EventPopup::InternalShow() {
    const PuzzlesManager* catalog = PuzzlesManager::instance();
    if (!catalog || catalog->Events().events.empty()) return;
    currentEvent = catalog->GetCurrentEvent();
    if (!currentEvent) {
        // Closed once the show is over, so that the popup manager counts the show first.
        Invoke("CancelAndClose", 0, [this] { CancelAndClose(); });
        return;
    }
    const Data::JSONEvent& event = *currentEvent;
    PlayerPrefs::SetString(Constants::CurrentEvent, event.date);
    if (Engine::UI::Text* label = reward.get())
        label->SetText(Utils::CommonUtils::GetStringNumberFormat(event.reward));
    SetTitle(event.title);
    // The hint shows on each visit until the first tap on a piece stores its mark as 1.
    SetShown(informer.get(), PlayerPrefs::GetInt(InformerAppliedKey, 0) != 1);
    solved = 0;
    // Runs to the end of the longer list and checks each list's own bounds, so the pieces and
    // buttons may differ in number.
    for (size_t i = 0; i < pieces.size() || i < buttons.size(); ++i) {
        const bool done =
            i < event.puzzles.size() && PlayerPrefs::GetInt(SolvedKey(event, event.puzzles[i]), 0) != 0;
        // A piece without a puzzle (an event with fewer than nine) shows the picture too.
        const bool shown = i < event.puzzles.size() && !done;
        if (done) ++solved;
        if (i < pieces.size() && pieces[i]) SetShown(pieces[i]->gameObject(), shown);
        if (i < buttons.size() && buttons[i]) SetShown(buttons[i]->gameObject(), shown);
    }
    AnalyticsUtil::SendEvent(
        AnalyticsEvent::EventEventEnter,
        {{AnalyticsEvent::ParameterEventDate, event.date}, {AnalyticsEvent::ParameterProgress, solved}});
    progressBar.Show(solved, PieceCount);
    UpdateClaimButton();
    // The counter starts afresh and the text is written at once, so no old or placeholder time
    // stays up for the first interval.
    timerSecondCounter = timerSecond;
    RefreshTimer();
    if (Widgets::PuzzleItemPreviewSetter* preview = previewImage.get())
        preview->SetImage(Support::UrlGenerator::GetEventImageUrl(event.image), true, false, false, 0,
                          nullptr, nullptr);
}

// Three looks result. A reward ready to claim is clickable at full opacity, a claimed one is not
// clickable but still at full opacity, and an unfinished or in-flight one is not clickable at half
// opacity.
void EventPopup::UpdateClaimButton() {
    const bool claimed = currentEvent && Core::Managers::CoinFlows::IsEventRewardClaimed(currentEvent->title);
    const bool inFlight = currentEvent && ClaimsInFlight.count(currentEvent->title) > 0;
    const bool ready = currentEvent && solved >= PieceCount && !claimed && !inFlight;
    if (Engine::UI::Button* button = ClaimButton.get()) {
        button->SetInteractable(ready);
        if (auto* group = button->gameObject()->GetComponent<Engine::UI::CanvasGroup>())
            group->alpha = ready || claimed ? 1.f : 0.5f;
    }
    if (Engine::UI::Text* label = claimLabel.get()) {
        const std::string text = Tamrook::Localization::Localized(claimed ? "key_completed" : "key_claim");
        // An empty translation leaves the label's present text alone.
        if (!text.empty()) label->SetText(text);
    }
}

void EventPopup::OnPieceClick(int position) {
    if (!currentEvent || position < 0 || position >= static_cast<int>(currentEvent->puzzles.size())) return;
    PlayClick();
    SetShown(informer.get(), false);
    PlayerPrefs::SetInt(InformerAppliedKey, 1);
    PlayerPrefs::Save();
    const Data::JSONPuzzle& puzzle = currentEvent->puzzles[static_cast<size_t>(position)];
    // The model carries the event's date as its identity and the puzzle's preset as its only
    // difficulty, from which PlayEventPopup works out the number of pieces.
    auto model = std::make_shared<Models::PuzzleItemModel>(puzzle.id);
    model->SetEventIdentity(currentEvent->date);
    model->difficulties = {puzzle.preset};
    if (auto* catalog = PuzzlesManager::instance()) catalog->SetCurrentEventPuzzle(model);
    PopupsManager* popups = PopupsManager::instance();
    if (!popups) return;
    // The title is captured as a std::string, one of the types PlayEventPopup::SetData unpacks,
    // and as a copy it does not depend on this popup.
    popups->AddPopup(PopupTypes::PlayEventPopup, [model, title = currentEvent->title](BasePopup* popup) {
        popup->SetModel(model)->SetData("event", title)->Show();
    });
}

void EventPopup::OnClaimClick() {
    if (!currentEvent || solved < PieceCount) return;
    // A copy, because the popup and its currentEvent may be gone when the coins land.
    const Data::JSONEvent event = *currentEvent;
    // The order matters: a title already claimed never enters the set. For the rest, insert
    // reports false when the title is there already, which drops a second tap during the flight.
    if (Core::Managers::CoinFlows::IsEventRewardClaimed(event.title) ||
        !ClaimsInFlight.insert(event.title).second)
        return;
    PlayClick();
    // The title is in the set now, so this disables the button for the length of the flight.
    UpdateClaimButton();
    const Engine::Ref<EventPopup> self(this);
    // Nothing is stored until the coins arrive: a claim cut short is still there to claim.
    FlyCoins(*gameObject(), coin.get(), [self, event] {
        // Removed before the claim is tried and the button updated, so a claim that does not go
        // through can be made again.
        ClaimsInFlight.erase(event.title);
        // Achievement progress and the analytics event follow only a claim that was accepted.
        if (Core::Managers::CoinFlows::ClaimEventReward(*Widgets::PlayerUser(), event.title, event.reward)) {
            if (auto* achievements = Core::Managers::AchievementsManager::instance())
                achievements->AddAchievementProgress(Models::AchievementType::CompleteNEvents);
            AnalyticsUtil::SendEvent(AnalyticsEvent::EventEventReward,
                                     {{AnalyticsEvent::ParameterEventDate, event.date}});
        }
        if (EventPopup* popup = self.get()) popup->UpdateClaimButton();
    });
}

void EventPopup::RefreshTimer() {
    if (!currentEvent) return;
    const auto start = currentEvent->Start();
    Engine::UI::Text* label = timer.get();
    // Without a usable start date the label keeps the text it has.
    if (!start || !label) return;
    // Both as moments of the local time zone, so that a clock change inside the event is no error.
    const Engine::DateTime end = start->AddDays(currentEvent->duration).ToUniversalTime();
    // Cut to whole seconds first, because FormatTime rounds up: 59.7 seconds left show as 59, not
    // 60.
    const double remaining = std::floor(end.SecondsSince(Engine::Clock::Now().ToUniversalTime()));
    label->SetText(FormatTime(remaining));
}

void EventPopup::Update() {
    if (!currentEvent) return;
    timerSecondCounter -= Engine::Time::deltaTime();
    if (timerSecondCounter > 0) return;
    // Set back to the full interval instead of adding to the remainder, so one long frame causes
    // one refresh and not several.
    timerSecondCounter = timerSecond;
    RefreshTimer();
}

// These references are optional, which is why the methods above test each widget before using it.
void EventPopup::Deserialize(Engine::TemplateReader& reader) {
    BasePopup::Deserialize(reader);
    reader.Ref("previewImage", previewImage);
    reader.Ref("informer", informer);
    progressBar.Read(reader, "progress", "progressFill");
    reader.Ref("reward", reward);
    reader.Ref("timer", timer);
    reader.Ref("claimLabel", claimLabel);
    reader.Ref("ClaimButton", ClaimButton);
    reader.Ref("coin", coin);
    reader.Refs("pieces", pieces);
    reader.Refs("buttons", buttons);
    reader.Read("timerSecond", timerSecond);
}

} // namespace Kestrim::Pazzim::UI::Popups
