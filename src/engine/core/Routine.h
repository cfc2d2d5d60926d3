#pragma once
// Routines: C++20 coroutines that wait across frames. A routine belongs to a behaviour and is
// stopped when that behaviour is disabled or destroyed. Inside one:
//   co_await NextFrame{};        co_await EndOfFrame{};
//   co_await Seconds{0.5f};      co_await SecondsRealtime{0.5f};
//   co_await Until{[&] { return ready; }};   co_await While{[&] { return busy; }};
//   co_await OtherRoutine();     (runs it to its end, then continues)
//   co_await handle;             (waits for a routine started elsewhere to end)
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace Engine {

struct RoutineState;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle handle() const { return handle_; }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it inside the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// A started routine, as returned by StartCoroutine. Weak: reading it never keeps the routine.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    bool IsRunning() const;
    explicit operator bool() const { return id_ != 0; }

    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}

private:
    uint64_t id_ = 0;
};

// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, SecondsRealtime, Until, While };

struct WaitAwaiter {
    WaitKind kind;
    float seconds = 0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame : WaitAwaiter {
    NextFrame() : WaitAwaiter{WaitKind::NextFrame, 0, {}} {}
};
struct EndOfFrame : WaitAwaiter {
    EndOfFrame() : WaitAwaiter{WaitKind::EndOfFrame, 0, {}} {}
};
struct Seconds : WaitAwaiter {
    explicit Seconds(float s) : WaitAwaiter{WaitKind::Seconds, s, {}} {}
};
struct SecondsRealtime : WaitAwaiter {
    explicit SecondsRealtime(float s) : WaitAwaiter{WaitKind::SecondsRealtime, s, {}} {}
};
struct Until : WaitAwaiter {
    explicit Until(std::function<bool()> c) : WaitAwaiter{WaitKind::Until, 0, std::move(c)} {}
};
struct While : WaitAwaiter {
    explicit While(std::function<bool()> c) : WaitAwaiter{WaitKind::While, 0, std::move(c)} {}
};

class Behaviour;

// The scheduler of all running routines; the frame loop calls the phases.
namespace Routines {
Coroutine Start(Behaviour* owner, Routine routine);
void Stop(Coroutine c);
void StopAll(Behaviour* owner);
void ResumeUpdatePhase(); // after Update: next-frame, timed and conditional waits
void ResumeEndOfFrame();  // after drawing: end-of-frame waits
size_t RunningCount();
void Clear(); // stops every routine (tests, shutdown)
} // namespace Routines

} // namespace Engine
