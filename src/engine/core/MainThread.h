#pragma once
// The main-thread queue: work posted from any thread runs on the main thread at the start of the
// next frame, in the order it was posted.
#include <chrono>
#include <functional>
#include <memory>

namespace Engine::MainThread {

void Post(std::function<void()> work); // thread-safe
void Drain();                          // runs everything posted so far; called by the frame loop
bool IsMainThread();                   // true on the thread that first called Drain or MarkMain
void MarkMain();                       // declares the calling thread the main thread
int Pending();                         // items waiting (for tests and the driver)
// Sleeps until work is posted or `until` passes, without polling; true when work waits.
bool WaitForWork(std::chrono::steady_clock::time_point until);

// Background work under way whose result comes back through this queue (worker jobs, transfers).
// A headless driver lets virtual time wait for it, so results arrive on the same frames however
// the threads are scheduled.
void BeginBackgroundWork(); // thread-safe
void EndBackgroundWork();   // after the result (if any) has been posted
int BackgroundWork();
// The same as an object: the work counts while any copy of the handle lives (capture it in the
// callbacks that post the result; dropping them unrun, as a cancelled transfer does, ends it too).
std::shared_ptr<void> KeepBackgroundWork();
// Sleeps until work is posted, no background work is under way, or `until` passes.
void WaitForBackgroundWork(std::chrono::steady_clock::time_point until);

} // namespace Engine::MainThread
