/*
 * Implements consent locally with a small state file, a status in memory and the consent view. A
 * refresh reads the file and sets the status, and the load step opens the view only if that status
 * is Required. Refresh must therefore come first: on a new object the status is Unknown, and
 * loading would answer at once without showing anything. Answers are delivered from a worker
 * thread, so callers that touch the scene must return to the main thread themselves.
 */
#include "services/thirdparty/ConsentForm.h"

#include "common/utils/DateTexts.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/files/Files.h"
#include "engine/files/WorkerPool.h"
#include "services/ServiceSettings.h"
#include "services/ServiceSlot.h"
#include "services/thirdparty/ConsentView.h"

#include <nlohmann/json.hpp>

namespace Tamrook::ThirdParty {
namespace {
ServiceSlot<IConsentForm> slot;

// The stored answer; Unknown when there is none, Required (logged) when the file is damaged.
ConsentStatus ReadState() {
    auto bytes = Engine::Files::ReadAllBytes(LocalConsentForm::StatePath());
    // Unknown does not last: RequestConsentInfoUpdate turns everything but Obtained into Required.
    if (!bytes) return ConsentStatus::Unknown;
    auto state = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    // The object check has to come first, because value() throws on any other JSON type.
    if (state.is_object() && state.value("status", "") == "Obtained") return ConsentStatus::Obtained;
    Engine::Debug::LogWarning("Consent: " + LocalConsentForm::StatePath() +
                              " holds no given consent; the form is shown again");
    return ConsentStatus::Required;
}

// Returns an empty string on success and otherwise the error text, which callers pass on as the
// answer.
std::string WriteObtained(const std::string& how) {
    const std::string text =
        nlohmann::json{{"status", "Obtained"},
                       {"how", how},
                       {"time", Kestrim::Utils::FormatInvariantDateTime(Engine::Clock::Now())}}
            .dump();
    std::string error;
    if (!Engine::Files::WriteAllBytes(LocalConsentForm::StatePath(), {text.begin(), text.end()}, &error))
        return "Consent: cannot store the answer: " + error;
    return "";
}

// Answers from another thread, as the real service does.
void Answer(IConsentForm::Done done, std::string error) {
    Engine::WorkerPool::Files().Post([done = std::move(done), error = std::move(error)] {
        if (done) done(error);
    });
}
} // namespace

const char* ToString(ConsentStatus status) {
    switch (status) {
    case ConsentStatus::Unknown:
        return "Unknown";
    case ConsentStatus::Required:
        return "Required";
    case ConsentStatus::NotRequired:
        return "NotRequired";
    case ConsentStatus::Obtained:
        return "Obtained";
    }
    return "Unknown";
}

std::string LocalConsentForm::StatePath() {
    return Engine::Application::persistentDataPath() + "/" + StateFile;
}

void LocalConsentForm::RequestConsentInfoUpdate(bool, Done done) {
    ConsentStatus status = ReadState();
    std::string error;
    // Skipped when consent is already stored, so pre-acceptance does not overwrite how and when
    // the player gave it.
    if (status != ConsentStatus::Obtained && ServiceSettings::Current().consentPreAccepted) {
        error = WriteObtained("pre-accepted");
        // If the write fails the status ends as Required, and the caller gets the error.
        if (error.empty()) status = ConsentStatus::Obtained;
    }
    *status_ = status == ConsentStatus::Obtained ? status : ConsentStatus::Required;
    Answer(std::move(done), error);
}

void LocalConsentForm::LoadAndShowConsentFormIfRequired(Done dismissed) {
    if (*status_ != ConsentStatus::Required) {
        Answer(std::move(dismissed), "");
        return;
    }
    // The lambda shares the status rather than holding this object, so the view may outlive the
    // service. `dismissed` is copied because it is still needed below if no view opens.
    auto view = ConsentView::Open([status = status_, dismissed](bool) {
        std::string error = WriteObtained("accepted");
        // Consent counts only once it is stored; after a failed write the status stays Required.
        if (error.empty()) *status = ConsentStatus::Obtained;
        Answer(dismissed, error);
    });
    // A failed Open drops its callback without running it, so this is the only answer in that
    // case.
    if (!view) Answer(std::move(dismissed), "Consent: the consent form cannot be shown");
}

IConsentForm& Consent::Instance() {
    return slot.Get([] { return std::make_shared<LocalConsentForm>(); });
}

void Consent::SetInstance(std::shared_ptr<IConsentForm> form) {
    slot.Set(std::move(form));
}

} // namespace Tamrook::ThirdParty
