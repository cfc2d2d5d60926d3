#pragma once
// The attribution service behind a thin interface: it takes advert revenue reports. The local
// implementation records each report as a JSON line in "services/attribution.jsonl".
#include <memory>
#include <string>

namespace Tamrook::ThirdParty {

class IAttribution {
public:
    virtual ~IAttribution() = default;
    virtual void TrackAdRevenue(const std::string& network, const std::string& currency, double amount) = 0;
};

class LocalAttribution : public IAttribution {
public:
    static constexpr const char* RecordFile = "services/attribution.jsonl";
    void TrackAdRevenue(const std::string& network, const std::string& currency, double amount) override;
};

namespace Attribution {
IAttribution& Instance(); // the local implementation unless replaced
void SetInstance(std::shared_ptr<IAttribution> service);
} // namespace Attribution

} // namespace Tamrook::ThirdParty
