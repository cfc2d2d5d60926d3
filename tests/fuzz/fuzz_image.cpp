// The picture decoder on arbitrary bytes: a clean refusal or an image whose pixel buffer matches
// its size and format.
#include "engine/texture/ImageCodec.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto image = Engine::ImageCodec::Decode({data, size}, &error);
    if (!image) return 0;
    const size_t bpp = image->format == Engine::TextureFormat::RGB24 ? 3 : 4;
    if (image->width <= 0 || image->height <= 0 ||
        image->pixels.size() != size_t(image->width) * size_t(image->height) * bpp)
        std::abort();
    return 0;
}
