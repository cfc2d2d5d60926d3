#pragma once
// The English name of the device's current region, for error reports ("United States").
#include <string>

namespace Kestrim::Pazzim::Core::Managers {

std::string CurrentRegionEnglishName();

} // namespace Kestrim::Pazzim::Core::Managers
