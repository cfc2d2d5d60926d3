#include "ui/popups/settings/SettingsTourStops.h"

#include "common/tour/Tour.h"
#include "ui/popups/PopupsManager.h"
#include "ui/popups/settings/AskNamePopup.h"
#include "ui/popups/settings/RateUpGamePopup.h"
#include "ui/popups/settings/SettingsPopup.h"
#include "ui/tour/UiTourStops.h"

namespace Kestrim::Pazzim::UI {
namespace {
using Tour::Stage;

PopupTypes SettingsType(const Stage& stage) {
    return stage.tablet ? PopupTypes::SettingsTabletPopup : PopupTypes::SettingsPopup;
}

template <class T> T* Open(PopupTypes type) {
    const PopupsManager* popups = PopupsManager::instance();
    BasePopup* top = popups ? popups->Peek() : nullptr;
    return top && top->popupType == type ? dynamic_cast<T*>(top) : nullptr;
}

void AddSettingsStop(PopupTypes type, bool tablet) {
    Tour::Add({.name = std::string("popup_") + ToString(type),
               .order = Tour::Order::Popups,
               .applies = [tablet](const Stage& stage) { return stage.tablet == tablet; },
               .show = [type](const Stage& stage) { TourShowOverPacks(stage, type); },
               .ready = [type] { return TourIsPopupOpen(type); },
               .hide = [type](const Stage& stage) { TourClosePopup(stage, type); }});
}

void AddAskNameStop(const char* name, const char* typed) {
    Tour::Add({.name = name,
               .order = Tour::Order::Popups,
               .show =
                   [typed](const Stage& stage) {
                       TourShowOverPacks(stage, PopupTypes::AskNamePopup, [typed](BasePopup* popup) {
                           if (auto* ask = dynamic_cast<Popups::AskNamePopup*>(popup); ask && *typed)
                               ask->inputField->SetText(typed);
                       });
                   },
               .ready = [] { return TourIsPopupOpen(PopupTypes::AskNamePopup); },
               .hide = [](const Stage& stage) { TourClosePopup(stage, PopupTypes::AskNamePopup); }});
}
} // namespace

void RegisterSettingsTourStops() {
    AddSettingsStop(PopupTypes::SettingsPopup, false);
    AddSettingsStop(PopupTypes::SettingsTabletPopup, true);
    // Over the settings popup, as its language button opens it.
    Tour::Add({.name = "popup_SelectLanguagePopup",
               .order = Tour::Order::Popups,
               .show = [](const Stage& stage) { TourShowOverPacks(stage, SettingsType(stage)); },
               .ready =
                   [] {
                       if (auto* settings = Open<Popups::SettingsPopup>(PopupTypes::SettingsPopup))
                           settings->SwitchLanguage();
                       else if (auto* tablet = Open<Popups::SettingsPopup>(PopupTypes::SettingsTabletPopup))
                           tablet->SwitchLanguage();
                       return TourIsPopupOpen(PopupTypes::SelectLanguagePopup);
                   },
               .hide =
                   [](const Stage& stage) {
                       TourClosePopup(stage, PopupTypes::SelectLanguagePopup);
                       TourClosePopup(stage, SettingsType(stage));
                   }});
    Tour::Add({.name = "popup_RateUpGamePopup",
               .order = Tour::Order::Popups,
               .show = [](const Stage& stage) { TourShowOverPacks(stage, PopupTypes::RateUpGamePopup); },
               .ready =
                   [] {
                       auto* rate = Open<Popups::RateUpGamePopup>(PopupTypes::RateUpGamePopup);
                       if (rate) rate->slider->SetValue(3.5f); // four stars, as a player's drag leaves them
                       return rate != nullptr;
                   },
               .settleFrames = 50,
               .hide = [](const Stage& stage) { TourClosePopup(stage, PopupTypes::RateUpGamePopup); }});
    AddAskNameStop("popup_AskNamePopup", "");
    AddAskNameStop("popup_AskNamePopup_typed", "Quilt Fan 42");
}

} // namespace Kestrim::Pazzim::UI
