#include "content/records/InvariantCase.h"

#include <cstdint>
#include <limits>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace Kestrim::Pazzim::Models {

namespace {
// Maps every character on its own (the simple per-character mapping, not the full one that turns
// some letters into two); bytes that are not UTF-8 stay as they are.
std::string MapCase(std::string_view text, UChar32 (*map)(UChar32)) {
    if (text.size() > size_t(std::numeric_limits<int32_t>::max())) return std::string(text);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    std::string mapped;
    mapped.reserve(text.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) { // not UTF-8
            mapped.append(text.substr(size_t(start), size_t(i - start)));
            continue;
        }
        uint8_t out[U8_MAX_LENGTH]; // room for any code point
        int32_t written = 0;
        const UChar32 changed = map(c);
        U8_APPEND_UNSAFE(out, written, changed);
        mapped.append(reinterpret_cast<const char*>(out), size_t(written));
    }
    return mapped;
}
} // namespace

std::string ToLowerInvariant(std::string_view text) {
    return MapCase(text, u_tolower);
}

std::string ToUpperInvariant(std::string_view text) {
    return MapCase(text, u_toupper);
}

} // namespace Kestrim::Pazzim::Models
