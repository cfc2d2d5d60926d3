/*
 * Appends advert revenue reports to a local record file and hands out the attribution service
 * through a replaceable slot.
 */
#include "services/thirdparty/Attribution.h"

#include "services/LocalRecords.h"
#include "services/ServiceSlot.h"

namespace Tamrook::ThirdParty {
namespace {
ServiceSlot<IAttribution> slot;
}

void LocalAttribution::TrackAdRevenue(const std::string& network, const std::string& currency,
                                      double amount) {
    // The three values are nested under one "adRevenue" key, and the amount is recorded in the
    // given currency without conversion.
    LocalRecords::Append(RecordFile,
                         {{"adRevenue", {{"network", network}, {"currency", currency}, {"amount", amount}}}});
}

IAttribution& Attribution::Instance() {
    return slot.Get([] { return std::make_shared<LocalAttribution>(); });
}

void Attribution::SetInstance(std::shared_ptr<IAttribution> service) {
    slot.Set(std::move(service));
}

} // namespace Tamrook::ThirdParty
