#pragma once
// The UTF-8 check every stored text passes: files, preferences and cached documents hold only
// well-formed UTF-8.
#include <string>
#include <string_view>

namespace Engine::Utf8 {

// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or values past U+10FFFF.
bool IsValid(std::string_view bytes);
// The text with every byte that is not part of a well-formed sequence replaced by U+FFFD, for
// messages about text that was refused.
std::string Repaired(std::string_view bytes);

} // namespace Engine::Utf8
