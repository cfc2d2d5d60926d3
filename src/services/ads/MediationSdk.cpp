/*
 * Formats advert details and errors as text, and keeps the one mediation SDK used by the whole
 * process. Callers reach it through a slot that is given a factory for the local test network.
 */
#include "services/ads/MediationSdk.h"

#include "services/ServiceSettings.h"
#include "services/ServiceSlot.h"
#include "services/ads/TestAdNetwork.h"

#include <sstream>

namespace Tamrook::Ads {
namespace {
ThirdParty::ServiceSlot<IMediationSdk> slot;
}

std::string AdInfo::ToString() const {
    std::ostringstream out;
    out << "[MediatedNetworkInfo adUnitId: " << AdUnitIdentifier << ", adFormat: " << AdFormat
        << ", networkName: " << NetworkName << ", networkPlacement: " << NetworkPlacement
        << ", placement: " << Placement << ", creativeId: " << CreativeIdentifier << ", revenue: " << Revenue
        << ", revenuePrecision: " << RevenuePrecision << "]";
    return out.str();
}

std::string ErrorInfo::ToString() const {
    return "[ErrorInfo code: " + std::to_string(Code) + ", message: " + Message + "]";
}

IMediationSdk& Mediation::Instance() {
    // The test network must be owned by a shared_ptr, because its view handlers and posted work
    // hold weak references obtained from weak_from_this.
    return slot.Get(
        [] { return std::make_shared<TestAdNetwork>(ThirdParty::ServiceSettings::Current().testAds); });
}

void Mediation::SetInstance(std::shared_ptr<IMediationSdk> sdk) {
    slot.Set(std::move(sdk));
}

bool Mediation::HasInstance() {
    return slot.Has();
}

} // namespace Tamrook::Ads
