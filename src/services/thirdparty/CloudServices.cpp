/*
 * Stands in for the cloud service on a desktop by writing its calls to a record file and answering
 * from local data. The dependency status is chosen once, when the slot's factory builds the
 * object, and later checks repeat it. Answers are posted to the main thread and carry copies of
 * what they need, so they do not depend on the service object. Messaging handlers are stored but
 * not called here.
 */
#include "services/thirdparty/CloudServices.h"

#include "engine/core/MainThread.h"
#include "engine/device/Device.h"
#include "services/LocalRecords.h"
#include "services/ServiceSettings.h"
#include "services/ServiceSlot.h"

namespace Tamrook::ThirdParty {
namespace {
ServiceSlot<ICloudServices> slot;
}

const char* ToString(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
        return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators. With no default in the switch, compilers
    // can still warn when a new status has no case.
    return "UnavailableOther";
}

void LocalCloudServices::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    // Nothing is examined or repaired: the status from construction is captured by value, so the
    // posted task stays valid even if the service is replaced before it runs. An empty
    // continuation is accepted.
    Engine::MainThread::Post([continuation = std::move(continuation), status = status_] {
        if (continuation) continuation(status);
    });
}

void LocalCloudServices::SetAnalyticsCollectionEnabled(bool enabled) {
    // Only recorded: the flag is not kept, and the other calls are recorded whether collection is
    // on or off.
    LocalRecords::Append(RecordFile, {{"call", "analyticsCollection"}, {"enabled", enabled}});
}

void LocalCloudServices::SetUserId(const std::string& id) {
    LocalRecords::Append(RecordFile, {{"call", "analyticsUserId"}, {"id", id}});
}

void LocalCloudServices::SetCrashUserId(const std::string& id) {
    LocalRecords::Append(RecordFile, {{"call", "crashUserId"}, {"id", id}});
}

void LocalCloudServices::AddMessagingHandlers(TokenHandler onToken, MessageHandler onMessage) {
    // One pair is held at a time, so a second registration replaces the first.
    onToken_ = std::move(onToken);
    onMessage_ = std::move(onMessage);
    LocalRecords::Append(RecordFile, {{"call", "messagingHandlers"}, {"registered", true}});
}

void LocalCloudServices::RemoveMessagingHandlers() {
    // Clearing the handlers also releases whatever they captured.
    onToken_ = nullptr;
    onMessage_ = nullptr;
    LocalRecords::Append(RecordFile, {{"call", "messagingHandlers"}, {"registered", false}});
}

void LocalCloudServices::GetInstallationTokenAsync(InstallationTokenHandler done) {
    const std::string token = "local-" + Engine::Device::deviceUniqueIdentifier();
    // The record notes the request but leaves out the token itself.
    LocalRecords::Append(RecordFile, {{"call", "installationToken"}});
    Engine::MainThread::Post([done = std::move(done), token] {
        // The local request cannot fail, so `completed` is true on every answer.
        if (done) done(true, token);
    });
}

ICloudServices& CloudServices::Instance() {
    return slot.Get([] {
        // The setting is read when the factory runs, so changing cloudAvailable later does not
        // alter an instance that already exists.
        return std::make_shared<LocalCloudServices>(ServiceSettings::Current().cloudAvailable
                                                        ? DependencyStatus::Available
                                                        : DependencyStatus::UnavailableOther);
    });
}

void CloudServices::SetInstance(std::shared_ptr<ICloudServices> services) {
    slot.Set(std::move(services));
}

} // namespace Tamrook::ThirdParty
