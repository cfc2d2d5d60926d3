/*
 * Carries work to the main thread and counts background jobs under way. Post and EndBackgroundWork
 * change state under the mutex, then wake sleepers on one shared condition variable; the waits
 * leave the queue untouched for Drain to run.
 */
#include "engine/core/MainThread.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine::MainThread {
namespace {
std::mutex mutex;
std::condition_variable posted;
std::vector<std::function<void()>> queue;
std::thread::id mainId = std::this_thread::get_id();
int background = 0; // guarded by mutex
} // namespace

void Post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(work));
    }
    posted.notify_all();
}

void Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex);
        // The batch runs outside the lock, so work may call Post; what it posts waits for the next
        // Drain.
        batch.swap(queue);
    }
    for (auto& work : batch)
        work();
}

bool IsMainThread() {
    return std::this_thread::get_id() == mainId;
}
void MarkMain() {
    mainId = std::this_thread::get_id();
}

bool WaitForWork(std::chrono::steady_clock::time_point until) {
    std::unique_lock lock(mutex);
    return posted.wait_until(lock, until, [] { return !queue.empty(); });
}

void BeginBackgroundWork() {
    std::lock_guard lock(mutex);
    ++background;
}

// Call after Post: if the count reached zero first, WaitForBackgroundWork could return with an
// empty queue before the result arrives.
void EndBackgroundWork() {
    {
        std::lock_guard lock(mutex);
        --background;
    }
    posted.notify_all();
}

std::shared_ptr<void> KeepBackgroundWork() {
    BeginBackgroundWork();
    // A shared_ptr runs its deleter even for a null pointer, so the count drops when the last copy
    // goes, though the handle itself tests as false.
    return std::shared_ptr<void>(nullptr, [](void*) { EndBackgroundWork(); });
}

int BackgroundWork() {
    std::lock_guard lock(mutex);
    return background;
}

void WaitForBackgroundWork(std::chrono::steady_clock::time_point until) {
    std::unique_lock lock(mutex);
    posted.wait_until(lock, until, [] { return !queue.empty() || background <= 0; });
}

int Pending() {
    std::lock_guard lock(mutex);
    return static_cast<int>(queue.size());
}

} // namespace Engine::MainThread
