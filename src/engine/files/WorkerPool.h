#pragma once
// A fixed set of background threads running posted jobs in order of posting. Used for file
// operations and picture decoding; results go back to the main thread through MainThread::Post.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

class WorkerPool {
public:
    explicit WorkerPool(int threads);
    ~WorkerPool(); // finishes the jobs already posted, then joins
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Post(std::function<void()> job); // thread-safe

    static WorkerPool& Files();  // one thread: file operations run strictly in posting order
    static WorkerPool& Decode(); // one thread per core (at most four): picture decoding

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace Engine
