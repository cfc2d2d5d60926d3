#pragma once
// Reading the values requesters hand to popups through SetData: numbers and flags may come as any
// integer, floating-point or bool type; anything else reads as missing.
#include <any>
#include <cstdint>
#include <optional>

namespace Kestrim::Pazzim::UI::Popups {

std::optional<int64_t> AnyInt(const std::any& value);
std::optional<bool> AnyBool(const std::any& value);

} // namespace Kestrim::Pazzim::UI::Popups
