#pragma once
// The main-thread queue: work posted from any thread runs on the main thread at the start of the
// next frame, in the order it was posted.
#include <chrono>
#include <functional>

namespace Engine::MainThread {

void Post(std::function<void()> work); // thread-safe
void Drain();                          // runs everything posted so far; called by the frame loop
bool IsMainThread();                   // true on the thread that first called Drain or MarkMain
void MarkMain();                       // declares the calling thread the main thread
int Pending();                         // items waiting (for tests and the driver)
// Sleeps until work is posted or `until` passes, without polling; true when work waits.
bool WaitForWork(std::chrono::steady_clock::time_point until);

} // namespace Engine::MainThread
