#pragma once
// Clip lengths of WAV files read with SDL.
#include "engine/audio/AudioOutput.h"

namespace Engine::Platform {
std::unique_ptr<Audio::ClipDecoder> CreateWavClipDecoder();
} // namespace Engine::Platform
