#pragma once
// The consent form service behind a thin interface: refresh the consent state, then load and show
// the form when one is required. Answers may come on any thread. The local implementation keeps
// the state in "consent.json" of the writable data folder and reads it again at every refresh:
// consent is required until the player accepted the local consent view once (or the settings
// pre-accept it, for tests and scripted runs).
#include <functional>
#include <memory>
#include <string>

namespace Tamrook::ThirdParty {

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };
const char* ToString(ConsentStatus status); // "Unknown", "Required", "NotRequired", "Obtained"

class IConsentForm {
public:
    using Done = std::function<void(const std::string& error)>; // empty error: none
    virtual ~IConsentForm() = default;
    virtual void RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, Done done) = 0;
    virtual void LoadAndShowConsentFormIfRequired(Done dismissed) = 0; // main thread
    virtual ConsentStatus consentStatus() const = 0;
};

class LocalConsentForm : public IConsentForm {
public:
    static constexpr const char* StateFile = "consent.json";

    void RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, Done done) override;
    void LoadAndShowConsentFormIfRequired(Done dismissed) override;
    ConsentStatus consentStatus() const override { return *status_; }
    static std::string StatePath();

private:
    // Shared with answers still on their way when the service object goes.
    std::shared_ptr<ConsentStatus> status_ = std::make_shared<ConsentStatus>(ConsentStatus::Unknown);
};

namespace Consent {
IConsentForm& Instance(); // the local implementation unless replaced
void SetInstance(std::shared_ptr<IConsentForm> form);
} // namespace Consent

} // namespace Tamrook::ThirdParty
