/*
 * Builds the standings from what the tournaments manager holds, then asks it for fresh data and
 * builds them again from the answer. Opening reads the stored user id, makes the rows, scrolls to
 * the player's own row and schedules the request. The link between the steps is curUser: BuildRows
 * finds it, CentreCurrentUser scrolls to it, and the frame update compares its height with the
 * viewport's edges to choose a pinned copy. A rebuild must destroy the old rows first, and the
 * answer is ignored once the popup is closed.
 */
#include "ui/popups/tournaments/TournamentsPopup.h"

#include "common/MainFlags.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/Layout.h"
#include "player/tournaments/TournamentsManager.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsUtil.h"

#include <algorithm>

namespace Kestrim::Pazzim::UI::Popups {
namespace {
using ListItems::TournamentsLeagueChangeListItem;
using ListItems::TournamentsPlayerListItem;
using Tamrook::Analytics::AnalyticsEvent;
using Tamrook::Analytics::AnalyticsUtil;
using Tamrook::Tournaments::TournamentsManager;

// A row of the device kind's template under `container`; null (logged) when it cannot be had.
template <class Row> Row* MakeRow(const char* phone, const char* tablet, Engine::GameObject* container) {
    const char* path = MainFlags::IsIPad ? tablet : phone;
    const Engine::TemplatePtr prefab = Engine::Resources::LoadTemplate(path);
    Engine::GameObject* object = prefab ? prefab->Instantiate(container) : nullptr;
    Row* row = object ? object->GetComponent<Row>() : nullptr;
    // A template that loads but lacks the Row component ends here too, so the object already
    // placed in the container is destroyed and no stray row stays in the list.
    if (!row) {
        Engine::Debug::LogError(std::string("TournamentsPopup: the row template ") + path + " cannot be had");
        if (object) Engine::Object::Destroy(object);
        return nullptr;
    }
    object->SetActive(true);
    return row;
}

// A pinned row shown or hidden; one that comes back is drawn afresh (its model may have changed).
void ShowPinned(TournamentsPlayerListItem* row, bool shown) {
    // Acts on a change alone, so the call from UpdatePinnedRows in each frame does not redraw a
    // copy that is already showing.
    if (!row || row->gameObject()->activeSelf() == shown) return;
    row->gameObject()->SetActive(shown);
    if (shown) row->UpdateView();
}

// World height of an object's upper edge; y grows upwards, so the rectangle's own y is its lower
// edge.
float Top(const Engine::GameObject* o) {
    const Engine::Rect r = o->transform().worldRect();
    return r.y + r.height;
}

} // namespace

void TournamentsPopup::InternalShow() {
    closed = false;
    // Read before BuildRows, which compares each player's uid with it to find the row to centre
    // on.
    currentUserId = Engine::PlayerPrefs::GetString(TournamentsManager::TournamentsUIDKey, "");
    BuildRows();
    AnalyticsUtil::SendEvent(AnalyticsEvent::EventShowInterface,
                             {{AnalyticsEvent::ParameterInterface, "tournaments"}});
    AnalyticsUtil::SendEvent(AnalyticsEvent::EventShowTournaments);
    CentreCurrentUser();
    // Both copies start hidden; UpdatePinnedRows then shows the one that the row's place calls
    // for.
    for (const auto* pinned : {&currentUserUp, &currentUserDown})
        if (TournamentsPlayerListItem* row = pinned->get()) row->gameObject()->SetActive(false);
    Invoke("UpdateData", UpdateDelaySeconds, [this] { UpdateData(); });
    AnalyticsUtil::SendEvent(AnalyticsEvent::EventAMOpenTab,
                             {{AnalyticsEvent::ParameterTabId, "tournaments"},
                              {AnalyticsEvent::ParameterPrevTab, AnalyticsUtil::PrevTab}});
    AnalyticsUtil::PrevTab = "tournaments";
    // Zero makes the next Update write the time left at once instead of after a whole interval.
    timerSecondCounter = 0;
}

// Appends to the container and to the child lists without clearing them, so a second call needs
// DestroyRows first, as UpdateData does. Without a manager or container the plate is still filled
// in, but no rows are made.
void TournamentsPopup::BuildRows() {
    const TournamentsManager* manager = TournamentsManager::instance();
    const auto& tournament = manager ? manager->GetCurrentTournament() : std::nullopt;
    const std::string leagueName = tournament ? tournament->league : "";
    if (auto* plate = league.get()) {
        plate->SetLeague(leagueName);
        plate->SetTime(manager ? manager->GetTimeString() : "");
    }
    Engine::GameObject* container = tileList.get();
    if (!manager || !container) return;
    const auto& settings = tournament ? tournament->settings : Models::Settings{};
    const auto players = manager->GetPlayers(true);
    for (size_t i = 0; i < players.size(); ++i) {
        auto* row = MakeRow<TournamentsPlayerListItem>(TournamentsPlayerListItem::PhoneTemplate,
                                                       TournamentsPlayerListItem::TabletTemplate, container);
        if (!row) return;
        row->gameObject()->SetName("player_" + std::to_string(i));
        row->SetModel(players[i], static_cast<int>(i) + 1);
        tournamentsPlayersChildren.emplace_back(row);
        // The check for an empty id keeps a missing stored id from matching a record whose uid is
        // empty as well.
        if (!currentUserId.empty() && players[i]->uid == currentUserId) curUser = row;
        // The dividers after place n. In the gold league only its own relegation place counts.
        const int n = static_cast<int>(i) + 1;
        // Places count from 1, so a divider follows the row just added. With league_up 5 and
        // league_down 15, a silver group gets one after the fifth row and one after the fifteenth;
        // beginners and bronze get the first alone, as they have no relegation here.
        if (leagueName == "gold" && n == settings.league_down_gold)
            AddDivider(false, container);
        else if (n == settings.league_up && leagueName != "gold")
            AddDivider(true, container);
        else if (n == settings.league_down && leagueName != "beginners" && leagueName != "bronze" &&
                 leagueName != "gold")
            AddDivider(n == settings.league_up, container);
    }
    // The pinned copies show the player as the standings now have them.
    for (const auto* pinned : {&currentUserUp, &currentUserDown})
        if (TournamentsPlayerListItem* row = pinned->get())
            row->SetModel(manager->GetCurrentUser(), manager->GetPosition());
    Engine::Resources::UnloadUnusedAssets();
}

void TournamentsPopup::AddDivider(bool up, Engine::GameObject* container) {
    auto* divider =
        MakeRow<TournamentsLeagueChangeListItem>(TournamentsLeagueChangeListItem::PhoneTemplate,
                                                 TournamentsLeagueChangeListItem::TabletTemplate, container);
    if (!divider) return;
    divider->gameObject()->SetName("League");
    divider->SetUp(up);
    tournamentsLeagueChildren.emplace_back(divider);
    ++dividersAdded;
}

// Also drops curUser, which points at one of the destroyed rows; until BuildRows sets it again
// UpdatePinnedRows does nothing.
void TournamentsPopup::DestroyRows() {
    auto destroy = [](auto& rows) {
        for (auto& row : rows)
            if (row) {
                // Switched off before Destroy, so the old rows are already inactive when the new
                // ones are built in the same container.
                row->gameObject()->SetActive(false);
                Engine::Object::Destroy(row->gameObject());
            }
        rows.clear();
    };
    destroy(tournamentsPlayersChildren);
    destroy(tournamentsLeagueChildren);
    curUser = nullptr;
    dividersAdded = 0;
}

void TournamentsPopup::UpdateData() {
    TournamentsManager* manager = TournamentsManager::instance();
    if (!manager) return;
    // The answer may come after the popup is gone, so the callback holds a Ref it can test rather
    // than a bare this.
    const Engine::Ref<TournamentsPopup> self(this);
    manager->GetTournament([self](bool, const nlohmann::ordered_json&) {
        TournamentsPopup* popup = self.get();
        if (!popup || popup->closed) return; // a late answer changes nothing
        // Neither argument of the answer is used: BuildRows reads the manager again. The scroll
        // position is not set anew, so a player who has begun to scroll is not pulled back to the
        // middle.
        popup->DestroyRows();
        popup->BuildRows();
    });
}

void TournamentsPopup::CentreCurrentUser() {
    Engine::UI::ScrollRect* view = scroll.get();
    TournamentsPlayerListItem* row = curUser.get();
    if (!view || !view->content) return;
    Engine::UI::Layout::RunPass(gameObject()); // the rows' places, before the first frame lays them out
    MeasureViewport();
    if (!row) return;
    const Engine::GameObject* content = view->content.get();
    // World sizes are divided by the content's scale to get its own units, so the result does not
    // depend on how far the popup's opening has scaled it. The lower bound avoids a division by
    // zero.
    const float scale = std::max(1e-6f, content->transform().lossyScale().y);
    const float height = content->transform().worldRect().height / scale;
    const float viewport = (maxCurUserY - minCurUserY) / scale;
    const Engine::Rect r = row->transform().worldRect();
    const float fromTop = (Top(content) - (r.y + r.height / 2)) / scale;
    // A list that fits in the view has nothing to scroll, and the division below would be by zero
    // or by a negative length.
    if (height <= viewport) return;
    // Example: content 2000 high, viewport 800, row centre 1000 from the top. The list scrolls
    // 1000 - 400 = 600 of the possible 1200, and the normalized position, 1 at the top and 0 at
    // the bottom, becomes 0.5. A row 100 from the top gives -300, clamped to 0, so the list stays
    // at its top.
    const float scrolled = std::clamp(fromTop - viewport / 2, 0.f, height - viewport);
    view->SetVerticalNormalizedPosition(1 - scrolled / (height - viewport));
}

void TournamentsPopup::MeasureViewport() {
    Engine::UI::ScrollRect* view = scroll.get();
    if (!view) return;
    const Engine::GameObject* viewport = view->viewport ? view->viewport.get() : view->gameObject();
    const Engine::Rect r = viewport->transform().worldRect();
    minCurUserY = r.y;
    maxCurUserY = r.y + r.height;
}

void TournamentsPopup::UpdatePinnedRows() {
    TournamentsPlayerListItem* row = curUser.get();
    TournamentsPlayerListItem* up = currentUserUp.get();
    TournamentsPlayerListItem* down = currentUserDown.get();
    if (!row) return;
    // Measured every frame: the panel scales as the popup opens.
    MeasureViewport();
    // The row's position is one point, so a copy appears when that point leaves the viewport, not
    // when the row's edge does. At most one of the two copies is asked to show.
    const float y = row->transform().position().y;
    const bool above = y > maxCurUserY;
    ShowPinned(up, above);
    ShowPinned(down, !above && y < minCurUserY);
}

void TournamentsPopup::Update() {
    timerSecondCounter -= Engine::Time::deltaTime();
    if (timerSecondCounter <= 0) {
        timerSecondCounter = timerSecond;
        if (auto* plate = league.get())
            if (const auto* manager = TournamentsManager::instance())
                plate->SetTime(manager->GetTimeString());
    }
    UpdatePinnedRows();
}

void TournamentsPopup::Deserialize(Engine::TemplateReader& reader) {
    BasePopup::Deserialize(reader);
    // The container is read as required; the other references may be absent and are tested before
    // use.
    reader.Required("tileList", tileList);
    reader.Ref("scroll", scroll);
    reader.Ref("league", league);
    reader.Ref("currentUserUp", currentUserUp);
    reader.Ref("currentUserDown", currentUserDown);
    reader.Read("timerSecond", timerSecond);
}

} // namespace Kestrim::Pazzim::UI::Popups
