#pragma once
// One entry of the authored sound library: a music or an effect clip with its volume, loop flag,
// start delay and pitch. Two entries are equal when kind and name are.
#include "engine/audio/AudioSource.h"

#include <cstdint>
#include <string>

namespace Sound::Models {

enum class SoundType { SFX = 0, MUSIC = 1 };

struct SoundModel {
    SoundType _type = SoundType::SFX;
    std::string soundName;
    Engine::Audio::AudioClipPtr soundClip;
    float _volume = 1;
    bool loop = false;
    uint64_t _playDelay = 0; // start delay in samples at 44.1 kHz, as audio sources take it
    float _pitch = 1;

    bool operator==(const SoundModel& other) const {
        return _type == other._type && soundName == other.soundName;
    }
};

} // namespace Sound::Models
