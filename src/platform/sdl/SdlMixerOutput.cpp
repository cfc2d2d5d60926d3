/*
 * Plays sound files on SDL_mixer channels and hides the reuse of those channels behind voice
 * numbers. Play fetches or builds a chunk, starts it on a channel and returns a new voice; later
 * calls turn the voice back into a channel through Channel, which forgets it once the sound is
 * over. Chunks stay cached by file and pitch until the output is destroyed. The library must be
 * loaded and the device open before a MixerOutput is used, because lengths and resampling depend
 * on the device format.
 */
#include "platform/sdl/SdlMixerOutput.h"

#include "engine/core/Log.h"

#include "platform/sdl/MixerLibrary.h"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <map>

namespace Engine::Platform {
namespace {

// SDL_mixer's functions; only called once CreateMixerOutput has opened it.
const MixerLibrary& Api() {
    return *Mixer();
}

class MixerOutput final : public Audio::AudioOutput {
public:
    // Channels are halted first because they read from the chunks, and the device is closed last.
    // The resampled buffers are members, so they outlive the chunks that point into them.
    ~MixerOutput() override {
        Api().Mix_HaltChannel(-1);
        for (auto& [key, chunk] : chunks_)
            Api().Mix_FreeChunk(chunk);
        Api().Mix_CloseAudio();
    }

    int Play(const std::string& file, float volume, float pitch, bool loop) override {
        Mix_Chunk* chunk = Chunk(file, pitch);
        if (!chunk) return 0;
        int ch = Api().Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (ch < 0) {
            // The inner call with -1 only asks for the current count, so 32 channels become 64.
            Api().Mix_AllocateChannels(Api().Mix_AllocateChannels(-1) * 2); // all busy: grow and try again
            ch = Api().Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
            if (ch < 0) return 0;
        }
        // A channel keeps the volume of its previous sound, so it is set again for each play.
        Api().Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
        // Voices count from 1 because 0 tells the caller that nothing was started.
        const int voice = next_++;
        voices_[voice] = {ch, chunk};
        return voice;
    }
    void Stop(int voice) override {
        if (int ch = Channel(voice); ch >= 0) Api().Mix_HaltChannel(ch);
        voices_.erase(voice);
    }
    void SetVolume(int voice, float volume) override {
        if (int ch = Channel(voice); ch >= 0)
            Api().Mix_Volume(ch,
                             static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    }
    void Pause(int voice, bool paused) override {
        if (int ch = Channel(voice); ch >= 0) paused ? Api().Mix_Pause(ch) : Api().Mix_Resume(ch);
    }
    // SDL_mixer counts a paused channel as playing, so a paused voice still answers true.
    bool IsPlaying(int voice) override { return Channel(voice) >= 0; }
    float Length(const std::string& file) override {
        Mix_Chunk* chunk = Chunk(file, 1);
        int freq = 0, channels = 0;
        Uint16 format = 0;
        if (!chunk || !Api().Mix_QuerySpec(&freq, &format, &channels)) return 0;
        // Bytes divided by the frame size, then by the rate: 176400 bytes of 16-bit stereo at
        // 44100 Hz give 176400 / 4 / 44100 = 1 second.
        return static_cast<float>(chunk->alen) / (SDL_AUDIO_BITSIZE(format) / 8 * channels) / freq;
    }
    void PauseAll(bool paused) override { paused ? Api().Mix_Pause(-1) : Api().Mix_Resume(-1); }

private:
    struct Voice {
        int channel;
        Mix_Chunk* chunk;
    };
    // The channel still playing this voice, or -1 (channels are reused by later sounds).
    int Channel(int voice) {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return -1;
        const int ch = it->second.channel;
        // A different chunk on the channel shows that another clip or pitch has taken it over.
        // Either way the voice is forgotten, which keeps voices_ from filling with finished
        // sounds.
        if (!Api().Mix_Playing(ch) || Api().Mix_GetChunk(ch) != it->second.chunk) {
            voices_.erase(it);
            return -1;
        }
        return ch;
    }
    Mix_Chunk* Chunk(const std::string& file, float pitch) {
        // Rounding to hundredths lets close pitches share a chunk: 1.004 becomes 100 and plays the
        // clip unchanged. A failed load is not cached, so the next request tries the file again.
        const int cents = static_cast<int>(std::lround(pitch * 100));
        const auto key = std::make_pair(file, cents);
        if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
        Mix_Chunk* chunk = nullptr;
        if (cents == 100) {
            chunk = Api().Mix_LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1);
            if (!chunk) Debug::LogError("Sound '" + file + "' cannot be played: " + SDL_GetError());
        } else if (Mix_Chunk* base = Chunk(file, 1)) {
            chunk = Resample(base, cents / 100.f);
        }
        if (chunk) chunks_[key] = chunk;
        return chunk;
    }
    // Plays faster (higher) or slower (lower) by linear resampling of 16-bit frames.
    Mix_Chunk* Resample(Mix_Chunk* base, float pitch) {
        int freq = 0, channels = 0;
        Uint16 format = 0;
        if (!Api().Mix_QuerySpec(&freq, &format, &channels) || SDL_AUDIO_BITSIZE(format) != 16) return base;
        const auto* in = reinterpret_cast<const int16_t*>(base->abuf);
        const size_t frames = base->alen / (2 * channels);
        // Fewer frames at the same rate sound shorter and higher: 44100 frames at pitch 2 become
        // 22050.
        const size_t outFrames = static_cast<size_t>(frames / pitch);
        auto& buffer = resampled_[base][static_cast<int>(pitch * 100)];
        buffer.resize(outFrames * channels);
        for (size_t f = 0; f < outFrames; ++f) {
            // Position in the source: at pitch 0.5, output frame 3 reads at 1.5, halfway between
            // source frames 1 and 2. Both indexes stop at the last frame, so the end of the clip
            // is not overrun.
            const float src = f * pitch;
            const size_t i = std::min(frames - 1, static_cast<size_t>(src));
            const size_t j = std::min(frames - 1, i + 1);
            const float t = src - i;
            for (int c = 0; c < channels; ++c)
                buffer[f * channels + c] =
                    static_cast<int16_t>(in[i * channels + c] * (1 - t) + in[j * channels + c] * t);
        }
        // Mix_QuickLoad_RAW does not copy the samples, so the buffer has to stay in resampled_ for
        // as long as the chunk is in use.
        return Api().Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(buffer.data()),
                                       static_cast<Uint32>(buffer.size() * 2));
    }

    std::map<std::pair<std::string, int>, Mix_Chunk*> chunks_;
    std::map<Mix_Chunk*, std::map<int, std::vector<int16_t>>> resampled_;
    std::map<int, Voice> voices_;
    int next_ = 1;
};

} // namespace

std::unique_ptr<Audio::AudioOutput> CreateMixerOutput() {
    std::string unavailable;
    // Has to come before any use of Api(), which dereferences the pointer Mixer() returns.
    if (!Mixer(&unavailable)) {
        Debug::LogWarning("Audio: " + unavailable + "; sounds stay silent");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Api().Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Debug::LogWarning(std::string("Audio: no sound device, sounds stay silent: ") + SDL_GetError());
        return nullptr;
    }
    Api().Mix_AllocateChannels(32);
    return std::make_unique<MixerOutput>();
}

} // namespace Engine::Platform
