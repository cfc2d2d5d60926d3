// The catalog documents: any text either reads as each of the three document kinds or is refused
// with a DocumentError; every event that reads can be asked whether it runs.
#include "common/utils/JsonFields.h"
#include "content/catalog/CatalogDocuments.h"

#include <cstdint>
#include <string>

namespace Data = Kestrim::Pazzim::Data;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Engine::DateTime now{2027, 6, 1, 12, 0, 0};
    try {
        Data::ParsePuzzlePacks(text, "fuzz");
    } catch (const Kestrim::Utils::DocumentError&) {
    }
    try {
        Data::ParseBonusList(text, "fuzz");
    } catch (const Kestrim::Utils::DocumentError&) {
    }
    try {
        for (const Data::JSONEvent& event : Data::ParseEvents(text, "fuzz").events)
            (void)event.IsRunning(now);
    } catch (const Kestrim::Utils::DocumentError&) {
    }
    return 0;
}
