#pragma once
// Standard Base64 (RFC 4648 alphabet, with padding), for the text files of the file cache.
#include <optional>
#include <string>
#include <string_view>

namespace Tamrook::Cache::Base64 {

std::string Encode(std::string_view bytes);
// nullopt unless the text is whole groups of four alphabet characters with correct padding.
std::optional<std::string> Decode(std::string_view text);

} // namespace Tamrook::Cache::Base64
