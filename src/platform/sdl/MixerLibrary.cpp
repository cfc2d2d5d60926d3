#include "platform/sdl/MixerLibrary.h"

#include "platform/DynamicLibrary.h"

namespace Engine::Platform {

const MixerLibrary* Mixer(std::string* error) {
    static std::string why;
    static const MixerLibrary* library = []() -> const MixerLibrary* {
        static DynamicLibrary so({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"});
        static MixerLibrary functions;
        bool all = so.loaded();
#define QUILTRA_MIXER_FIND(name) all = all && so.Find(#name, functions.name);
        QUILTRA_MIXER_FUNCTIONS(QUILTRA_MIXER_FIND)
#undef QUILTRA_MIXER_FIND
        why = so.error();
        return all ? &functions : nullptr;
    }();
    if (!library && error) *error = "SDL_mixer cannot be opened (" + why + ")";
    return library;
}

} // namespace Engine::Platform
