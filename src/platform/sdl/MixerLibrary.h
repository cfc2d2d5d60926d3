#pragma once
// The SDL_mixer functions the window back end's sound output calls, from SDL_mixer opened when
// that output starts (a headless run never loads it, nor the codec libraries it brings).
#include "platform/DynamicLibrary.h"

#include <SDL_mixer.h>

#include <string>

namespace Engine::Platform {

// clang-format off
#define QUILTRA_MIXER_FUNCTIONS(X)                                                                 \
    X(Mix_OpenAudio) X(Mix_CloseAudio) X(Mix_AllocateChannels) X(Mix_QuerySpec) X(Mix_LoadWAV_RW)  \
    X(Mix_QuickLoad_RAW) X(Mix_FreeChunk) X(Mix_PlayChannel) X(Mix_HaltChannel) X(Mix_Volume)      \
    X(Mix_Pause) X(Mix_Resume) X(Mix_Playing) X(Mix_GetChunk)
// clang-format on

struct MixerLibrary {
    QUILTRA_MIXER_FUNCTIONS(QUILTRA_FUNCTION_MEMBER)
};

// Opens SDL_mixer once; null, with `error` saying why, when it or a function is missing.
const MixerLibrary* Mixer(std::string* error = nullptr);

} // namespace Engine::Platform
