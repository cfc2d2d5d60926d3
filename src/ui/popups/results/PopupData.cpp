/*
 * Turns a loosely typed std::any into an integer or a flag, with an empty optional when the type
 * or the value doesn't fit. AnyBool falls back on AnyInt, so both accept the same types.
 */
#include "ui/popups/results/PopupData.h"

#include <cmath>
#include <limits>

namespace Kestrim::Pazzim::UI::Popups {
namespace {
// Compares the exact type, as std::any_cast does; nothing is converted or promoted here.
template <class T> bool Is(const std::any& value) {
    return value.type() == typeid(T);
}

std::optional<int64_t> FromFloating(double v) {
    // The int64 maximum has no exact double, so limit becomes 2^63, one past the range. That is
    // why the test below uses >= and not >.
    constexpr double limit = static_cast<double>(std::numeric_limits<int64_t>::max());
    if (!std::isfinite(v) || std::abs(v) >= limit) return std::nullopt;
    // Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int64_t>(std::llround(v));
}
} // namespace

std::optional<int64_t> AnyInt(const std::any& value) {
    if (Is<int>(value)) return std::any_cast<int>(value);
    // int64_t is long on some platforms and long long on others, so both are tested.
    if (Is<long>(value)) return std::any_cast<long>(value);
    if (Is<long long>(value)) return std::any_cast<long long>(value);
    if (Is<unsigned>(value)) return std::any_cast<unsigned>(value);
    if (Is<double>(value)) return FromFloating(std::any_cast<double>(value));
    if (Is<float>(value)) return FromFloating(std::any_cast<float>(value));
    if (Is<bool>(value)) return std::any_cast<bool>(value) ? 1 : 0;
    return std::nullopt;
}

std::optional<bool> AnyBool(const std::any& value) {
    if (Is<bool>(value)) return std::any_cast<bool>(value);
    // Fractions are rounded first, so 0.4 reads as false and 0.6 as true.
    if (auto number = AnyInt(value)) return *number != 0;
    return std::nullopt;
}

} // namespace Kestrim::Pazzim::UI::Popups
