#pragma once
// The invariant lower-case form of names (and the upper-case form of labels) (pack names in picture paths and
// string keys): every letter of every script mapped on its own, so a text keeps its length in characters
// ("Äpfel" -> "äpfel", "İ" -> "i"). Shared with the content generator, so both spell paths and keys alike.
#include <string>
#include <string_view>

namespace Kestrim::Pazzim::Models {

// UTF-8 in, UTF-8 out; bytes that are not UTF-8 are kept as they are.
std::string ToLowerInvariant(std::string_view text);
std::string ToUpperInvariant(std::string_view text); // "Уровень" -> "УРОВЕНЬ"; "ß" stays

} // namespace Kestrim::Pazzim::Models
