/*
 * Checks text one sequence at a time. SequenceLength measures and validates the sequence at a
 * position; IsValid stops at the first failure, while Repaired replaces the byte and goes on.
 */
#include "engine/core/Utf8.h"

#include <cstdint>

namespace Engine::Utf8 {
namespace {

// The length of the well-formed sequence starting at bytes[i], or 0 when there is none.
size_t SequenceLength(std::string_view bytes, size_t i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    int extra;
    uint32_t cp;
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0)
        extra = 1, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0)
        extra = 2, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0)
        extra = 3, cp = c & 0x07;
    else
        return 0;
    // The last byte needed is at i + extra, so a sequence cut off by the end of the text is
    // refused before it is read.
    if (i + extra >= bytes.size()) return 0;
    for (int k = 1; k <= extra; ++k) {
        const auto cc = static_cast<unsigned char>(bytes[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (cc & 0x3F);
    }
    // The smallest value that needs each length, by extra bytes: C0 80 decodes to 0, below 0x80,
    // and is refused as overlong.
    static constexpr uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return static_cast<size_t>(extra) + 1;
}

} // namespace

bool IsValid(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const size_t n = SequenceLength(bytes, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string Repaired(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const size_t n = SequenceLength(bytes, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD"; // U+FFFD REPLACEMENT CHARACTER
            // Moves on by one byte only, so a valid sequence right after a bad byte is kept.
            ++i;
        } else {
            out.append(bytes.substr(i, n));
            i += n;
        }
    }
    return out;
}

} // namespace Engine::Utf8
