/*
 * Holds the one settings object of the process, built on first use; Reset assigns over it, so
 * references from Current stay valid.
 */
#include "services/ServiceSettings.h"

namespace Tamrook::ThirdParty {
namespace {
ServiceSettings& Storage() {
    static ServiceSettings settings;
    return settings;
}
} // namespace

ServiceSettings& ServiceSettings::Current() {
    return Storage();
}

void ServiceSettings::Reset() {
    Storage() = ServiceSettings{};
}

std::string ServiceSettings::BuiltInPrimaryAnalyticsApiKey() {
    return "5f2d8e71-0b6a-4c93-9e1d-73b0a6c2f48e";
}

} // namespace Tamrook::ThirdParty
