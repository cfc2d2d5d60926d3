#include "engine/files/WorkerPool.h"

#include "engine/core/Log.h"
#include "engine/core/QualitySettings.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <exception>

namespace Engine {

WorkerPool::WorkerPool(int threads) {
    for (int i = 0; i < std::max(1, threads); ++i)
        threads_.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_)
        t.join();
}

void WorkerPool::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

namespace {
// Takes the background-loading priority when it changed since this thread last looked. Best effort:
// an unprivileged process may lower a thread's priority but not raise it again.
void FollowLoadingPriority(int& appliedNice) {
    const int nice = Application::NiceValue(Application::backgroundLoadingPriority());
    if (nice == appliedNice) return;
    appliedNice = nice;
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), nice);
}
} // namespace

void WorkerPool::Run() {
    int appliedNice = 0;
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        FollowLoadingPriority(appliedNice);
        try {
            job();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
}

WorkerPool& WorkerPool::Files() {
    Decode(); // made first so that it outlives the file thread, whose jobs post decodes to it
    static WorkerPool pool(1);
    return pool;
}

WorkerPool& WorkerPool::Decode() {
    static WorkerPool pool(static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)));
    return pool;
}

} // namespace Engine
