// The file cache's Base64 reader and the UTF-8 check: any text that decodes must encode back to a
// text that decodes to the same bytes, encoding any bytes must decode back to them, and repairing
// changes exactly the texts that are not UTF-8.
#include "common/filecache/Base64.h"
#include "engine/core/Utf8.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace Base64 = Tamrook::Cache::Base64;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (auto decoded = Base64::Decode(input)) {
        Engine::Utf8::IsValid(*decoded);
        if (Base64::Decode(Base64::Encode(*decoded)) != decoded) std::abort();
    }
    if (Base64::Decode(Base64::Encode(input)) != input) std::abort();
    const std::string repaired = Engine::Utf8::Repaired(input);
    if (!Engine::Utf8::IsValid(repaired) || Engine::Utf8::IsValid(input) != (repaired == input)) std::abort();
    return 0;
}
