// Routines, delayed calls and events.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

using namespace Engine;

namespace {
struct Host : Behaviour {};

class RoutinesTest : public EngineTest {
protected:
    Host* NewHost() { return GameObject::Create("Host")->AddComponent<Host>(); }
};

// Counts before it waits: with a limit of 3 it reads 1 at the start, then 2 and 3 after the next
// two frames, and needs one more resume to leave the loop and end. The count is held by reference,
// so the caller's variable must outlive the routine.
Routine Counter(int& count, int limit) {
    while (count < limit) {
        ++count;
        co_await NextFrame{};
    }
}

Routine Child(std::vector<std::string>& log) {
    log.push_back("child start");
    co_await Seconds{0.1f};
    log.push_back("child end");
}

// Awaiting Child starts it at once and holds the parent until the child has returned, so the log
// shows the exact nesting.
Routine Parent(std::vector<std::string>& log) {
    log.push_back("parent start");
    co_await Child(log);
    log.push_back("parent after child");
    co_await EndOfFrame{};
    log.push_back("parent end");
}
} // namespace

TEST_F(RoutinesTest, RunsAtOnceThenOncePerFrame) {
    int count = 0;
    Coroutine c = NewHost()->StartCoroutine(Counter(count, 3));
    EXPECT_EQ(count, 1) << "starts running immediately";
    EXPECT_TRUE(c.IsRunning());
    Frames(1);
    EXPECT_EQ(count, 2);
    // The first of these frames raises the count to 3, the second finds the limit reached and ends
    // the routine, and the rest must change nothing.
    Frames(5);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(c.IsRunning());
}

TEST_F(RoutinesTest, NestedRoutinesAndTimedWaits) {
    std::vector<std::string> log;
    NewHost()->StartCoroutine(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    Frames(5); // 5/60 s < 0.1 s
    EXPECT_EQ(log.size(), 2u);
    // Seven frames make about 0.117 s, clear of the 0.1 s wait; six would land right on it, where
    // rounding decides. The parent's last entry must also be there, as its EndOfFrame wait ends
    // within the frame it began in or the next.
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent after child",
                                             "parent end"}));
}

TEST_F(RoutinesTest, StopWhenOwnerIsDeactivatedDisabledOrDestroyed) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*act)(Host*);
    };
    const Case cases[] = {
        {"deactivated", [](Host* h) { h->gameObject()->SetActive(false); }},
        {"disabled", [](Host* h) { h->SetEnabled(false); }},
        {"destroyed", [](Host* h) { Object::Destroy(h->gameObject()); }},
    };
    for (const auto& c : cases) {
        int count = 0;
        Host* host = NewHost();
        // The limit of 100 is far beyond the six frames run here, so the routine cannot end by
        // itself and pass the check for the wrong reason.
        Coroutine routine = host->StartCoroutine(Counter(count, 100));
        Frames(2);
        c.act(host);
        // Destroy takes effect at the end of a frame, so the count is read only after one more
        // frame; a last step within that frame is allowed.
        Frames(1);
        const int stoppedAt = count;
        Frames(3);
        EXPECT_EQ(count, stoppedAt) << c.what;
        EXPECT_FALSE(routine.IsRunning()) << c.what;
    }
}

TEST_F(RoutinesTest, WaitsForConditionsAndOtherRoutines) {
    Host* host = NewHost();
    bool ready = false;
    int afterWait = 0;
    int count = 0;
    Coroutine counter = host->StartCoroutine(Counter(count, 4));
    // The flag, the handle and the counter come in as parameters because a coroutine keeps its
    // parameters in its own frame, while a lambda's captures stay in the lambda object.
    auto waiter = [](bool& flag, Coroutine other, int& done) -> Routine {
        co_await Until{[&flag] { return flag; }};
        co_await other;
        ++done;
    };
    host->StartCoroutine(waiter(ready, counter, afterWait));
    Frames(2);
    ready = true;
    Frames(1);
    // The counter went 1, 2, 3, 4 over the start and three frames. It has reached its limit but
    // needs a fourth frame to leave its loop, so the waiter is past the flag and still held by the
    // handle.
    EXPECT_EQ(afterWait, 0) << "still waiting for the counter";
    Frames(3);
    EXPECT_EQ(afterWait, 1);
}

TEST_F(RoutinesTest, AnExceptionStopsOnlyThatRoutine) {
    Host* host = NewHost();
    // The wait comes before the throw, so the exception is raised while a frame resumes the
    // routine and not inside StartCoroutine.
    auto thrower = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    int count = 0;
    Coroutine bad = host->StartCoroutine(thrower());
    host->StartCoroutine(Counter(count, 5));
    Frames(3);
    EXPECT_FALSE(bad.IsRunning());
    // One at the start plus one for each of three frames: the counter on the same host kept
    // running after the throw.
    EXPECT_EQ(count, 4);
}

TEST_F(RoutinesTest, DelayedCallsByName) {
    Host* host = NewHost();
    int calls = 0;
    host->Invoke("Tick", 0.05f, [&] { ++calls; });
    host->Invoke("Tick", 0.05f, [&] { ++calls; });
    // Adds 100 instead of 1, so a cancelled call that ran anyway would stand out in the total.
    host->Invoke("Other", 0.05f, [&] { calls += 100; });
    EXPECT_TRUE(host->IsInvoking("Tick"));
    host->CancelInvoke("Other");
    EXPECT_FALSE(host->IsInvoking("Other"));
    // Two frames are about 0.033 s, short of the 0.05 s delay; the next two bring it to about
    // 0.067 s, past it.
    Frames(2);
    EXPECT_EQ(calls, 0);
    Frames(2);
    EXPECT_EQ(calls, 2) << "two requests of one name schedule two calls";
    EXPECT_FALSE(host->IsInvoking());

    host->InvokeRepeating("Rep", 0, 1.f / 60.f, [&] { ++calls; });
    Frames(3);
    // Two calls were counted before, so this asks for at least two more in three frames. A lower
    // bound is used because the interval equals the frame time and rounding may shift a call by a
    // frame.
    EXPECT_GE(calls, 4);
    Object::Destroy(host->gameObject());
    Frames(1); // destroyed at the end of this frame; its calls of this frame still run
    const int before = calls;
    Frames(3);
    EXPECT_EQ(calls, before) << "a destroyed behaviour's calls stop";
}

TEST_F(RoutinesTest, EventsRemoveBindingsAndTolerateChangesWhileRaising) {
    struct Listener {
        int hits = 0;
        void OnPing(int n) { hits += n; }
    } a, b;
    Event<int> ping;
    ping.Add(&a, &Listener::OnPing);
    ping.Add(&b, &Listener::OnPing);
    // Declared before the lambda that reads it; the value is assigned when Add returns, which is
    // before the first raise.
    uint64_t token = 0;
    int lambdaHits = 0;
    token = ping.Add([&](int) {
        ++lambdaHits;
        ping.Remove(token); // removing itself while raised
        ping.Remove(&b, &Listener::OnPing);
    });
    ping(1);
    // b was bound before the lambda ran, so it still got this raise.
    EXPECT_EQ(a.hits, 1);
    EXPECT_EQ(b.hits, 1);
    ping(2);
    // a received 1 and then 2. b and the lambda stay at 1 because both were removed during the
    // first raise, which leaves a's binding alone in the list.
    EXPECT_EQ(a.hits, 3);
    EXPECT_EQ(b.hits, 1);
    EXPECT_EQ(lambdaHits, 1);
    EXPECT_EQ(ping.Count(), 1u);
}

// Run under AddressSanitizer this catches a call into freed memory; in any build it catches the call.
TEST_F(RoutinesTest, ABindingOfADestroyedBehaviourIsDroppedNotCalled) {
    struct Listener : Behaviour {
        // Points at a counter in the test, not in the component, so a call after the destruction
        // would still be visible.
        int* hits = nullptr;
        void OnPing(int n) { *hits += n; }
    };
    int hits = 0;
    Event<int> ping;
    auto* listener = GameObject::Create("Listener")->AddComponent<Listener>();
    listener->hits = &hits;
    ping.Add(listener, &Listener::OnPing);
    ping(1);
    ASSERT_EQ(hits, 1);

    Object::Destroy(listener->gameObject());
    Frames(2); // gone at the end of the first frame, its memory freed by the second
    ping(5);
    EXPECT_EQ(hits, 1);
    // The dead binding has left the list and is not merely skipped.
    EXPECT_EQ(ping.Count(), 0u);

    // A new listener at the same address gets its own binding; removing it leaves nothing behind.
    auto* next = GameObject::Create("Next")->AddComponent<Listener>();
    next->hits = &hits;
    ping.Add(next, &Listener::OnPing);
    ping(2);
    // 1 from the old listener plus 2 from the new one; a second binding still reaching this
    // address would have made it 5.
    EXPECT_EQ(hits, 3);
    ping.Remove(next, &Listener::OnPing);
    EXPECT_EQ(ping.Count(), 0u);
}

TEST_F(RoutinesTest, ListenerListsKeepTemplateListenersOnReset) {
    UnityEvent<> click;
    int persistent = 0, runtime = 0;
    click.AddPersistent({"/", "OnClick", [&] { ++persistent; }});
    click.AddListener([&] { ++runtime; });
    click.Invoke();
    click.RemoveAllListeners();
    click.Invoke();
    // The persistent listener ran on both invokes, the runtime one only before RemoveAllListeners.
    EXPECT_EQ(persistent, 2);
    EXPECT_EQ(runtime, 1);
    EXPECT_EQ(click.GetPersistentEventCount(), 1);
}
