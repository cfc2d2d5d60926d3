// The inventory's annotated JSON: whatever the document reader accepts must strip, and a stripped
// document must come back unchanged through annotate and strip.
#include "common/models/TypedJson.h"
#include "engine/core/Json.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace TypedJson = Kestrim::Pazzim::Core::Models::TypedJson;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto doc = Engine::Json::Parse<nlohmann::ordered_json>({reinterpret_cast<const char*>(data), size});
    if (!doc) return 0;
    const nlohmann::ordered_json plain = TypedJson::Strip(*doc);
    if (TypedJson::Strip(TypedJson::Annotate(plain)) != plain) std::abort();
    return 0;
}
