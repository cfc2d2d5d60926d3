/*
 * Works out how long a WAV file plays from its byte count and format, loading the file with SDL. A
 * failure gives 0 and a text in error.
 */
#include "platform/sdl/SdlClipDecoder.h"

#include <SDL.h>

namespace Engine::Platform {
namespace {
class WavClipDecoder final : public Audio::ClipDecoder {
public:
    float Seconds(const std::string& file, std::string& error) override {
        SDL_AudioSpec spec;
        Uint8* buffer = nullptr;
        Uint32 bytes = 0;
        if (!SDL_LoadWAV(file.c_str(), &spec, &buffer, &bytes)) {
            error = SDL_GetError();
            return 0;
        }
        // Only the size is needed, so the samples go at once.
        SDL_FreeWAV(buffer);
        const int frame = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
        if (frame <= 0 || spec.freq <= 0) {
            error = "no samples";
            return 0;
        }
        // 16-bit stereo has frames of 4 bytes: 176400 bytes are 44100 frames, at 44100 Hz one
        // second.
        return static_cast<float>(bytes) / static_cast<float>(frame) / static_cast<float>(spec.freq);
    }
};
} // namespace

std::unique_ptr<Audio::ClipDecoder> CreateWavClipDecoder() {
    return std::make_unique<WavClipDecoder>();
}

} // namespace Engine::Platform
