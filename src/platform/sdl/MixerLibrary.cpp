/*
 * Fills a table of SDL_mixer functions from the shared library, trying the versioned name first;
 * the caller's error pointer goes straight to the loader.
 */
#include "platform/sdl/MixerLibrary.h"

namespace Engine::Platform {

const MixerLibrary* Mixer(std::string* error) {
    return OpenTable<MixerLibrary>({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"}, "SDL_mixer", error,
                                   [](DynamicLibrary& so, MixerLibrary& table) {
                                       bool all = true;
                                       QUILTRA_MIXER_FUNCTIONS(QUILTRA_FUNCTION_FIND)
                                       return all;
                                   });
}

} // namespace Engine::Platform
