#include "platform/MemoryTuning.h"

#include <cstdlib> // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Engine::Platform {

void TuneAllocator() {
#if defined(__GLIBC__)
    // Blocks of 128 KiB and more (a 180 x 180 picture) are mapped on their own; setting it also
    // stops the threshold from moving.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

} // namespace Engine::Platform
