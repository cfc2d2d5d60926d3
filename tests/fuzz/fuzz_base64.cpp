// The file cache's Base64 reader and UTF-8 check: any text that decodes must encode back to a
// text that decodes to the same bytes, and encoding any bytes must decode back to them.
#include "common/filecache/Base64.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace Base64 = Tamrook::Cache::Base64;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (auto decoded = Base64::Decode(input)) {
        Base64::IsValidUtf8(*decoded);
        if (Base64::Decode(Base64::Encode(*decoded)) != decoded) std::abort();
    }
    if (Base64::Decode(Base64::Encode(input)) != input) std::abort();
    Base64::IsValidUtf8(input);
    return 0;
}
