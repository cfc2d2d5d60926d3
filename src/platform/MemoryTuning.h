#pragma once
// How the process's allocator treats large blocks. Decoded pictures, pixel buffers and device
// copies come and go by the megabyte; left to itself, glibc raises its threshold for mapping a
// block on its own each time such a block is freed, so later ones are carved from the heap and
// their memory stays with the process after they are freed. A fixed threshold keeps every large
// block in a mapping of its own, given back to the system as soon as it is freed.
namespace Engine::Platform {
void TuneAllocator(); // once, at start-up, before the first large allocation
} // namespace Engine::Platform
