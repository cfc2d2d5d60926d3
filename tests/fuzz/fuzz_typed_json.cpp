// The inventory's annotated JSON: whatever parses must strip (or be refused as too deep), and a stripped
// document must come back unchanged through annotate and strip.
#include "common/models/TypedJson.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace TypedJson = Kestrim::Pazzim::Core::Models::TypedJson;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto doc = nlohmann::ordered_json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    nlohmann::ordered_json plain;
    try {
        plain = TypedJson::Strip(doc);
    } catch (const std::length_error&) {
        return 0; // refused as too deep
    }
    if (TypedJson::Strip(TypedJson::Annotate(plain)) != plain) std::abort();
    return 0;
}
