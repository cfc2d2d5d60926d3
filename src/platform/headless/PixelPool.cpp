/*
 * Recycles pixel blocks by best fit, with kept_ holding the summed capacity of the blocks in
 * blocks_.
 */
#include "platform/headless/PixelPool.h"

namespace Engine::Platform {

Surface::Pixels PixelPool::Take(size_t bytes) {
    auto best = blocks_.end();
    // The smallest fit wins: a request for 100000 bytes accepts capacities from 100000 to 125000.
    for (auto it = blocks_.begin(); it != blocks_.end(); ++it)
        if (it->capacity() >= bytes && it->capacity() <= bytes + bytes / 4 &&
            (best == blocks_.end() || it->capacity() < best->capacity()))
            best = it;
    Surface::Pixels pixels;
    if (best != blocks_.end()) {
        kept_ -= best->capacity();
        pixels = std::move(*best);
        blocks_.erase(best);
    }
    pixels.resize(bytes);
    return pixels;
}

void PixelPool::Give(Surface::Pixels&& pixels) {
    // A block above the whole budget would push out every other one and then itself.
    if (pixels.capacity() < kMinBytes || pixels.capacity() > kMaxBytes) return;
    kept_ += pixels.capacity();
    blocks_.push_back(std::move(pixels));
    while (kept_ > kMaxBytes) {
        kept_ -= blocks_.front().capacity();
        blocks_.pop_front();
    }
}

} // namespace Engine::Platform
