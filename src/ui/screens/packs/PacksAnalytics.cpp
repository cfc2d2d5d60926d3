/*
 * Turns what the player does on the packs screen into parameter maps and hands them to
 * AnalyticsUtil::SendEvent. The functions keep no state here; the one value carried between calls
 * is AnalyticsUtil::PrevTab, which OpenTab reads and then replaces. Some reports are built from
 * others: a reward or an unlock sends its own event first and then goes through PackAction, so one
 * step by the player can give several events in a fixed order.
 */
#include "ui/screens/packs/PacksAnalytics.h"

#include "content/catalog/PuzzlesManager.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsUtil.h"
#include "ui/cells/PackTexts.h"

namespace Kestrim::Pazzim::UI::Screens::PacksAnalytics {
namespace {
using Tamrook::Analytics::AnalyticsEvent;
using Tamrook::Analytics::AnalyticsUtil;
using Tamrook::Analytics::Parameters;
} // namespace

void OpenTab(const std::string& tabId) {
    AnalyticsUtil::SendEvent(AnalyticsEvent::EventAMOpenTab,
                             Parameters{{AnalyticsEvent::ParameterTabId, tabId},
                                        {AnalyticsEvent::ParameterPrevTab, AnalyticsUtil::PrevTab}});
    // Replaced after the event is built: going from main to catalog reports catalog with main as
    // the previous tab. Set any earlier, both parameters would name the new tab.
    AnalyticsUtil::PrevTab = tabId;
}

void ShowInterface(const std::string& interfaceId, const Models::PuzzlesPackItemModel* pack) {
    Parameters parameters{{AnalyticsEvent::ParameterInterface, interfaceId}};
    if (pack) parameters[AnalyticsEvent::ParameterPackId] = pack->ID();
    AnalyticsUtil::SendEvent(AnalyticsEvent::EventShowInterface, parameters);
}

void PackAction(const Models::PuzzlesPackItemModel& pack, const std::string& action,
                const std::string& tabId) {
    Parameters parameters{
        {AnalyticsEvent::ParameterPackId, pack.ID()},
        {AnalyticsEvent::ParameterAction, action},
        {AnalyticsEvent::ParameterAds, pack.ForAds ? ListItems::PackTexts::AdsProgress(pack) : "0"},
        {AnalyticsEvent::ParameterOpenType, pack.ForAds ? "ads" : "soft"}};
    // With no tab given the parameter is left out, as happens for the calls from PackRewarded and
    // PackUnlocked.
    if (!tabId.empty()) parameters[AnalyticsEvent::ParameterTabId] = tabId;
    AnalyticsUtil::SendEvent(AnalyticsEvent::EventAMPackAction, parameters);
}

void PuzzleClicked(const Models::PuzzleItemModel& puzzle, bool inPack, int indexInPack) {
    // Positions and difficulty count from zero in the game and from one in the report, so index 0
    // at difficulty 0 goes out as level number 1, difficulty 1.
    const Parameters parameters{
        {AnalyticsEvent::ParameterPlace, inPack ? "pack" : "main"},
        {AnalyticsEvent::ParameterPackId, puzzle.pack},
        {AnalyticsEvent::ParameterImageId, puzzle.uid},
        {AnalyticsEvent::ParameterDifficulty, Core::Managers::PuzzlesManager::CurrentDifficulty() + 1},
        {AnalyticsEvent::ParameterLevel, 0},
        {AnalyticsEvent::ParameterLevelNumber, indexInPack + 1},
        {AnalyticsEvent::ParameterLevelName, puzzle.uid}};
    AnalyticsUtil::SendEvent(AnalyticsEvent::EventLevelClick, Parameters(parameters));
    AnalyticsUtil::SendEvent(AnalyticsEvent::EventAMClickLevel, Parameters(parameters));
}

void PackRewarded(const Models::PuzzlesPackItemModel& pack) {
    AnalyticsUtil::SendEvent(AnalyticsEvent::EventPackRewarded,
                             Parameters{{AnalyticsEvent::ParameterPackId, pack.ID()}});
    PackAction(pack, "ad_watch");
}

void PackUnlocked(const Models::PuzzlesPackItemModel& pack, const std::string& type) {
    AnalyticsUtil::SendEvent(
        AnalyticsEvent::EventPackUnlock,
        Parameters{{AnalyticsEvent::ParameterPackId, pack.ID()}, {AnalyticsEvent::ParameterType, type}});
    ShowInterface("pack", &pack);
    PackAction(pack, "unlock");
}

} // namespace Kestrim::Pazzim::UI::Screens::PacksAnalytics
