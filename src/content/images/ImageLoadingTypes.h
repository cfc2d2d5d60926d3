#pragma once
// The records of the image loader: a queued picture request, a listener handle, a pending
// cache write, and the loader's error type.
#include "engine/texture/Texture2D.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Kestrim::Pazzim::Core::Managers {

struct ImageLoadingRequest {
    std::string url;          // full address; the request's identity
    float timeout = 0;        // inactivity time-out in seconds; 0 or less: 300
    std::string place;        // who asked (ImageLoader::Info when queued), for error messages
    bool clearMipmaps = true; // deliver a copy without mipmaps
    bool nonReadable = true;  // no CPU-side copy of the pixels is needed
};

// One listener; the handle a caller keeps to remove it again.
struct ImageLoadingCallback {
    using Progress = std::function<void(float progress)>;
    using Finish = std::function<void(Engine::TexturePtr texture, bool cached, int milliseconds)>;
    std::string url;
    Progress progressCallback;
    Finish finishCallback;
};
using ImageLoadingCallbackPtr = std::shared_ptr<ImageLoadingCallback>;

struct ImageLoadingSave {
    std::string path;          // full cache file path
    std::vector<uint8_t> data; // the downloaded file as received
};

// Raised by the download routine for a failed transfer; operation names its category's raising
// operation (ThrowImageLoadingTimeoutException, ...) for the crash report.
class ImageLoadingException : public std::runtime_error {
public:
    ImageLoadingException(const std::string& message, std::string operation)
        : std::runtime_error(message), operation_(std::move(operation)) {}
    const std::string& operation() const { return operation_; }

private:
    std::string operation_;
};

} // namespace Kestrim::Pazzim::Core::Managers
