#pragma once
// Sound through SDL_mixer: every clip is loaded once as a chunk and played on a free channel;
// pitch is made by resampling the chunk (kept per clip and pitch).
#include "engine/audio/AudioOutput.h"

#include <memory>

namespace Engine::Platform {
// Opens the audio device; null (with an error logged) when there is none.
std::unique_ptr<Audio::AudioOutput> CreateMixerOutput();
} // namespace Engine::Platform
