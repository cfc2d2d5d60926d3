#pragma once
// The pixels of one software-device image (a texture, an off-screen target or the screen), first
// row at the top: RGBA, or one alpha channel. RGB pictures are kept as opaque RGBA, so that every
// colour row is read the same way.
#include "engine/texture/Texture2D.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Engine::Platform {

// Leaves new bytes as they come: a texture's pixels are written whole right after it is made, so
// zeroing them first would only cost a pass over the memory.
template <class T> struct UninitialisedAllocator : std::allocator<T> {
    template <class U> struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

struct Surface {
    int w = 0, h = 0;
    TextureFormat format = TextureFormat::RGBA32; // RGBA32 or Alpha8
    int bpp = 4;
    bool widened = false; // given as RGB24
    using Pixels = std::vector<uint8_t, UninitialisedAllocator<uint8_t>>;
    Pixels px;
};

} // namespace Engine::Platform
