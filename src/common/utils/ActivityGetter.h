#pragma once
// The platform's current activity object. Desktop builds have none, so it always reads as empty.
#include <memory>

namespace Kestrim::Utils {

class ActivityGetter {
public:
    static std::shared_ptr<void> Activity() { return nullptr; }
};

} // namespace Kestrim::Utils
