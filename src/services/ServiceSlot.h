#pragma once
// Where one outside service's client lives for the process: the local implementation, made on
// first use, unless a test or start-up put another one in.
#include <memory>
#include <utility>

namespace Tamrook::ThirdParty {

template <class Interface> class ServiceSlot {
public:
    // The service in use; `make` builds the local implementation when none is there yet.
    template <class Make> Interface& Get(Make make) {
        if (!service_) service_ = make();
        return *service_;
    }
    void Set(std::shared_ptr<Interface> service) { service_ = std::move(service); }
    bool Has() const { return service_ != nullptr; }

private:
    std::shared_ptr<Interface> service_;
};

} // namespace Tamrook::ThirdParty
