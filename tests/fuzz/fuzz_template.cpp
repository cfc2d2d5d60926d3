// View templates from arbitrary text: parse, build the tree with the real widget types, tear it
// down again. A bad document must fail cleanly (null, logged) and leave nothing behind.
#include "engine/Init.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Template.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetQuiet(true);
    Engine::Init(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto parsed = Engine::Template::Parse(text, "fuzz.json")) parsed->Instantiate();
    Engine::SceneManager::DestroyAll();
    return 0;
}
