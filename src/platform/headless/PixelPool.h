#pragma once
// The pixel memory of software-device images given up, kept for the next images of about the same
// size: fresh memory costs the process a page fault for every 4 KiB on first touch, which is more
// than copying a picture in. Holds a few megabytes at most, the oldest let go first.
#include "platform/headless/Surface.h"

#include <cstddef>
#include <deque>

namespace Engine::Platform {

class PixelPool {
public:
    static constexpr size_t kMaxBytes = 4u << 20;
    static constexpr size_t kMinBytes = 64u << 10; // smaller blocks come from the heap cheaply anyway

    // `bytes` of pixels, not cleared: a kept block that fits (no more than a quarter larger), or new.
    Surface::Pixels Take(size_t bytes);
    // Keeps a block for later (or frees it when too small).
    void Give(Surface::Pixels&& pixels);
    size_t keptBytes() const { return kept_; }

private:
    std::deque<Surface::Pixels> blocks_; // oldest first
    size_t kept_ = 0;
};

} // namespace Engine::Platform
