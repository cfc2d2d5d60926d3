// The process-wide services every program with a platform gets: glyphs, clip lengths, HTTP.
#include "engine/files/WorkerPool.h"
#include "platform/Backends.h"
#include "platform/net/CurlTransport.h"
#include "platform/sdl/SdlClipDecoder.h"
#include "platform/sdl/SdlFonts.h"

namespace Engine::Platform {

void InstallServices() {
    static const bool installed = [] {
        WorkerPool::Decode(); // made first so that it outlives the network thread, which posts to it
        Net::SetTransport(CreateCurlTransport());
        Fonts::SetLoader(CreateTtfLoader());
        Audio::SetClipDecoder(CreateWavClipDecoder());
        return true;
    }();
    (void)installed;
}

} // namespace Engine::Platform
