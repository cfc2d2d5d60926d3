/*
 * Turns encoded bytes into textures, either directly with Decode or by running that same Decode on
 * a worker and posting the outcome to the main thread.
 */
#include "engine/texture/TextureDecoder.h"

#include "engine/core/MainThread.h"
#include "engine/files/WorkerPool.h"

namespace Engine::TextureDecoder {

TexturePtr Decode(const std::vector<uint8_t>& bytes, Options options, std::string* error) {
    // The 1 x 1 size is a placeholder that LoadImage replaces; only the mipChain choice carries
    // over.
    auto texture = std::make_shared<Texture2D>(1, 1, TextureFormat::RGBA32, options.mipChain);
    if (!texture->LoadImage(bytes, options.nonReadable)) {
        if (error) *error = "Failed to decode texture";
        return nullptr;
    }
    return texture;
}

void DecodeAsync(std::vector<uint8_t> bytes, Options options,
                 std::function<void(TexturePtr, std::string)> done) {
    // Both lambdas are mutable so that their captures can be moved onward instead of copied.
    WorkerPool::Decode().Post([bytes = std::move(bytes), options, done = std::move(done)]() mutable {
        std::string error;
        TexturePtr texture = Decode(bytes, options, &error);
        MainThread::Post(
            [done = std::move(done), texture = std::move(texture), error = std::move(error)]() mutable {
                done(std::move(texture), std::move(error));
            });
    });
}

} // namespace Engine::TextureDecoder
