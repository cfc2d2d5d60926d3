#pragma once
// Decodes JPEG or PNG bytes into a texture on the decode threads and hands the result to the
// main thread.
#include "engine/texture/Texture2D.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine::TextureDecoder {

struct Options {
    bool nonReadable = false; // the texture is marked not readable once built
    bool mipChain = true;     // build a full mipmap chain, as downloaded textures have
};

// Builds the texture on the calling thread; nullptr with the reason in *error on bad bytes.
TexturePtr Decode(const std::vector<uint8_t>& bytes, Options options, std::string* error = nullptr);

// `done` runs on the main thread with the texture, or nullptr and the reason.
void DecodeAsync(std::vector<uint8_t> bytes, Options options,
                 std::function<void(TexturePtr texture, std::string error)> done);

} // namespace Engine::TextureDecoder
