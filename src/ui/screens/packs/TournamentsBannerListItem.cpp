/*
 * Keeps the banner's countdown, league text and tint in step with the tournament manager, which is
 * read afresh at each refresh. The frame update runs the interval down and then calls the refresh,
 * which sets the texts and hands one of three stored looks to the painting step. Those looks and
 * the interval come from the template.
 */
#include "ui/screens/packs/TournamentsBannerListItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/resources/Template.h"
#include "player/tournaments/TournamentsManager.h"
#include "ui/widgets/Localized.h"

namespace Kestrim::Pazzim::UI::Screens {

void TournamentsBannerListItem::Deserialize(Engine::TemplateReader& r) {
    r.Ref("background", background);
    r.Ref("timerBackground", timerBackground);
    r.Ref("buttonLabel", buttonLabel);
    r.Required("timer", timer);
    r.Ref("title", title);
    r.Ref("description", description);
    r.Ref("button", button);
    // Each league name is a key prefix, so "gold" reads "goldBackground", "goldTimerBackground"
    // and "goldLabelColor".
    for (auto [name, look] :
         {std::pair{"gold", &gold}, std::pair{"silver", &silver}, std::pair{"bronze", &bronze}}) {
        const std::string league(name);
        r.Read(league + "Background", look->background);
        r.Read(league + "TimerBackground", look->timerBackground);
        r.Read(league + "LabelColor", look->buttonLabel);
    }
    r.Read("timerSecond", timerSecond);
}

void TournamentsBannerListItem::Update() {
    timerSecondCounter -= Engine::Time::deltaTime();
    if (timerSecondCounter > 0) return;
    // Restarts from the full interval and drops the overshoot, so one long frame gives a single
    // refresh, not a burst.
    timerSecondCounter = timerSecond;
    UpdateView();
}

void TournamentsBannerListItem::UpdateView() {
    const auto* tournaments = Tamrook::Tournaments::TournamentsManager::instance();
    if (!tournaments) return;
    if (auto* label = timer.get()) label->SetText(tournaments->GetTimeString());
    const auto& tournament = tournaments->GetCurrentTournament();
    const std::string league = tournament ? tournament->league : "";
    if (auto* label = description.get())
        label->SetText(Widgets::Localized("key_tournaments_legue") + " " +
                       Widgets::Localized("key_tournaments_" + league));
    // A league not named here keeps the colours already on the banner.
    if (league == "bronze" || league == "beginners")
        Apply(bronze);
    else if (league == "silver")
        Apply(silver);
    else if (league == "gold")
        Apply(gold);
}

void TournamentsBannerListItem::Apply(const LeagueLook& look) {
    if (auto* image = background.get()) image->color = look.background;
    if (auto* image = timerBackground.get()) image->color = look.timerBackground;
    if (auto* label = buttonLabel.get()) label->color = look.buttonLabel;
}

} // namespace Kestrim::Pazzim::UI::Screens
