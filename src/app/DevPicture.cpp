#include "app/DevPicture.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/files/Files.h"
#include "engine/net/WebRequest.h"

#include <chrono>

namespace Kestrim::Pazzim {
namespace {
constexpr int kTimeoutSeconds = 20;                     // a transfer without progress that long fails
constexpr auto kLongestWait = std::chrono::seconds(25); // and the whole wait ends after this

bool IsAddress(const std::string& s) {
    return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0 || s.rfind("file://", 0) == 0;
}
} // namespace

Engine::TexturePtr LoadDevPicture(const std::string& source) {
    if (!IsAddress(source)) {
        std::string error;
        const auto bytes = Engine::Files::ReadAllBytes(source, &error);
        auto texture = std::make_shared<Engine::Texture2D>(1, 1);
        // Not readable, as the game's image loader makes pictures: the pixels live on the device.
        if (!bytes || !texture->LoadImage(*bytes, true)) {
            Engine::Debug::LogError("picture '" + source +
                                    "' cannot be read: " + (bytes ? "not a JPEG or PNG" : error));
            return nullptr;
        }
        return texture;
    }
    auto request = Engine::WebRequest::GetTexture(source, true);
    request->timeout = kTimeoutSeconds;
    request->SendWebRequest();
    // The answer comes through the main-thread queue: sleep until something is posted, run it.
    const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    while (!request->isDone() && Engine::MainThread::WaitForWork(deadline))
        Engine::MainThread::Drain();
    Engine::TexturePtr texture =
        request->isDone() ? Engine::DownloadHandlerTexture::GetContent(*request) : nullptr;
    if (!texture)
        Engine::Debug::LogError("picture '" + source + "' cannot be downloaded: " +
                                (request->isDone() ? request->error() : "no answer in time"));
    return texture;
}

} // namespace Kestrim::Pazzim
