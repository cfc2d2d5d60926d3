#pragma once
// Driver commands for checking adverts in the running program:
//   services_start {wait, frames}       consent, then the outside services (ThirdPartyManager);
//                                       wait false: answers at once (the consent form may be up)
//   ad_status                           flags, readiness, the advert on screen, outcomes so far
//   ad_show_rewarded {place, wait, disable}   a rewarded request; with wait: answers at its end
//   ad_show_interstitial {place, disable}     an interstitial request
//   ad_banner {action: show|hide|destroy|load}
//   ad_wait {until: started|initialized|rewarded_ready|interstitial_ready|remote_config|outcome,
//            frames}
//   ad_skip                             leaves the advert on screen before its end
// "disable" names an object (a locator) switched off while the advert shows, as requesters do
// with the main canvas.
namespace Tamrook::Ads {

void RegisterAdDriverCommands();
void ResetAdDriverOutcomes(); // process state: the outcomes seen so far

} // namespace Tamrook::Ads
