/*
 * Runs the game under JSON requests read line by line. A reader thread queues the lines; Run takes
 * one, parses it, and lets the factory registered for its name check the arguments and build a
 * command. That command is called, the game steps one frame, and the command is called again with
 * a higher frame number until it is done and its answer is written. Only one command is in
 * progress at a time. The command table and the text reader are process-wide and have no lock, so
 * they belong to the thread that calls Run.
 */
#include "engine/driver/Driver.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameTimes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/MainThread.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/driver/DriverInput.h"
#include "engine/driver/DriverRequest.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"

#include <csignal>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace Engine::Driver {
namespace {
using json = nlohmann::json;

// A function-local static is built at first use, so a registration made during static
// initialisation elsewhere still finds a live map.
std::map<std::string, CommandFactory>& Commands() {
    static std::map<std::string, CommandFactory> commands;
    return commands;
}
std::function<std::optional<std::string>(GameObject*)> textReader;

// Searches depth first, an object before its children and siblings in order, so with duplicate
// names the first one in that order is returned.
GameObject* FindByName(GameObject* o, const std::string& name) {
    if (o->name() == name) return o;
    for (const auto& c : o->children())
        if (GameObject* f = FindByName(c.get(), name)) return f;
    return nullptr;
}

void Walk(GameObject* o, json& out) {
    out.push_back(Describe(o));
    for (const auto& c : o->children())
        Walk(c.get(), out);
}

json RectJson(const Rect& r) {
    return json::array({r.x, r.y, r.width, r.height});
}

// A world rect (canvas units, y up) in window pixels with y down, the system of tap and drag.
Rect WindowRect(const Rect& world) {
    // With y pointing up, the upper edge is y + height: a rect at y 100 with height 40 has its top
    // at 140. That corner becomes the window rect's origin, and the size only needs scaling.
    const Vector2 topLeft = Loop::CanvasToScreen({world.x, world.y + world.height});
    const float scale = Loop::CanvasScale();
    return {topLeft.x, topLeft.y, world.width * scale, world.height * scale};
}

// Reads lines on a thread so a window keeps drawing while it waits for input. The queue the
// thread fills is shared with it, so the thread may outlive the queue; it is joined when the input
// is a file or a string (whose reads always end) and left to the process's end only for standard
// input, where a blocked read cannot be interrupted.
class LineQueue {
public:
    explicit LineQueue(std::istream& in) : state_(std::make_shared<State>()), joinable_(&in != &std::cin) {
        // The thread holds its own pointer to the state and does not touch the LineQueue object,
        // which is what lets it be detached. The stream is captured by reference, so it must live
        // as long as the reading goes on.
        reader_ = std::thread([state = state_, &in] {
            std::string line;
            while (std::getline(in, line))
                state->Push(line);
            // Closing happens under the mutex so that a thread in Next cannot test the condition,
            // miss the notification and then sleep for good.
            std::lock_guard lock(state->mutex);
            state->closed = true;
            state->ready.notify_all();
        });
    }
    ~LineQueue() {
        if (joinable_)
            reader_.join();
        else
            reader_.detach();
    }

    // The next line; waits for one when `block`. nullopt: none now (or the input is closed).
    std::optional<std::string> Next(bool block) {
        std::unique_lock lock(state_->mutex);
        // The wait also ends when the input closes, or a blocked caller would never return. Lines
        // queued before the close are still handed out first.
        if (block) state_->ready.wait(lock, [this] { return !state_->lines.empty() || state_->closed; });
        if (state_->lines.empty()) return std::nullopt;
        std::string line = std::move(state_->lines.front());
        state_->lines.pop_front();
        return line;
    }
    bool Finished() {
        std::lock_guard lock(state_->mutex);
        // Closed alone is not enough: the reader may reach the end of the input while lines are
        // still waiting to be run.
        return state_->closed && state_->lines.empty();
    }

private:
    struct State {
        void Push(const std::string& line) {
            std::lock_guard lock(mutex);
            lines.push_back(line);
            ready.notify_all();
        }
        std::mutex mutex;
        std::condition_variable ready;
        std::deque<std::string> lines;
        bool closed = false;
    };
    std::shared_ptr<State> state_;
    bool joinable_;
    std::thread reader_;
};

// Adapts a function that needs no frames. Its outcome does not depend on the frame number, so the
// request is answered on the first call, before the game steps.
Command Immediate(std::function<Outcome(const json&)> f) {
    return [f = std::move(f)](const json& req, int) { return f(req); };
}

std::string IsoText(const DateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.Year(), t.Month(), t.Day(), t.Hour(),
                  t.Minute(), t.Second());
    return buf;
}

// A command that answers at once.
CommandFactory Now(std::function<Outcome()> f) {
    return [f = std::move(f)](const json&) { return Immediate([f](const json&) { return f(); }); };
}

void RegisterBuiltins() {
    auto& c = Commands();
    c["hello"] = Now([] {
        return Outcome::Done({{"version", Application::version()},
                              {"frame", Time::frameCount()},
                              {"headless", Application::isHeadless()}});
    });
    c["tree"] = Now([] {
        json objects = json::array();
        for (const auto& r : SceneManager::roots())
            Walk(r.get(), objects);
        return Outcome::Done({{"objects", objects}});
    });
    c["find"] = [](const json& req) {
        const std::string locator = TextArgument(req, "locator");
        return Immediate([locator](const json&) {
            GameObject* o = Locate(locator);
            if (!o) return Outcome::Done({{"exists", false}});
            json d = Describe(o);
            d["exists"] = true;
            return Outcome::Done(d);
        });
    };
    c["step"] = [](const json& req) {
        const int n = IntArgument(req, "frames", 1, 0, kMaxFrames);
        return [n](const json&, int frame) {
            // The frame number counts the steps made for this request. With n = 3, the calls
            // numbered 0, 1 and 2 each wait and are followed by a step, and call 3 answers; n = 0
            // answers without a step.
            return frame >= n ? Outcome::Done({{"frame", Time::frameCount()}}) : Outcome::Wait();
        };
    };
    c["wait_for"] = [](const json& req) {
        const std::string locator = TextArgument(req, "locator");
        const std::string state =
            ChoiceArgument(req, "state", {"exists", "active", "inactive", "gone"}, "exists");
        const int limit = IntArgument(req, "frames", 600, 0, kMaxFrames);
        return [=](const json&, int frame) {
            GameObject* o = Locate(locator);
            // For "inactive" the object must exist: state == "active" is then false and has to
            // equal activeInHierarchy(). A missing object satisfies only "gone".
            const bool met = state == "gone"
                                 ? !o
                                 : o && (state == "exists" || (state == "active") == o->activeInHierarchy());
            if (met) return Outcome::Done({{"frames", frame}, {"frame", Time::frameCount()}});
            // Tested after the condition, so a state reached on the very last frame still counts,
            // and a limit of 0 makes a single check.
            if (frame >= limit)
                return Outcome::Fail("timeout", "'" + locator + "' not " + state + " after " +
                                                    std::to_string(limit) + " frames");
            return Outcome::Wait();
        };
    };
    c["tap"] = [](const json& req) { return MakeGesture(req, false); };
    c["drag"] = [](const json& req) { return MakeGesture(req, true); };
    c["key"] = [](const json& req) {
        static const std::map<std::string, Key> keys = {{"back", Key::Back},
                                                        {"escape", Key::Escape},
                                                        {"return", Key::Return},
                                                        {"backspace", Key::Backspace}};
        // The names offered here must match the keys of the map above, because at() throws for a
        // name it lacks.
        const Key key =
            keys.at(ChoiceArgument(req, "key", {"back", "escape", "return", "backspace"}, nullptr));
        return [key](const json&, int frame) {
            // Call 0 queues the key and waits; the answer comes on call 1, after one frame has had
            // the chance to consume it.
            if (frame > 0) return Outcome::Done({{"frame", Time::frameCount()}});
            Input::PushKey(key);
            return Outcome::Wait();
        };
    };
    // Typed text, as a keyboard gives it to the text entry that has the focus.
    c["text"] = [](const json& req) {
        const std::string text = TextArgument(req, "text");
        return [text](const json&, int frame) {
            if (frame > 0) return Outcome::Done({{"frame", Time::frameCount()}});
            Input::PushText(text);
            return Outcome::Wait();
        };
    };
    // The application paused and resumed as a window's minimise and restore report it (a phone's
    // home button and return); answered once the frame that delivers the reports has run.
    auto lifecycle = [](std::vector<std::pair<bool, bool>> reports) -> CommandFactory {
        // Each report: (a pause report, else a focus report; its value).
        return [reports](const json&) {
            return [reports](const json&, int frame) {
                if (frame > 0)
                    return Outcome::Done({{"paused", Application::isPaused()},
                                          {"focused", Application::isFocused()},
                                          {"frame", Time::frameCount()}});
                for (const auto& [pause, value] : reports)
                    pause ? Application::ReportPause(value) : Application::ReportFocus(value);
                return Outcome::Wait();
            };
        };
    };
    // In each pair the first value picks the kind of report and the second is what it says:
    // {false, false} is focus lost and {true, true} is paused. Resume undoes the two in reverse
    // order.
    c["pause"] = lifecycle({{false, false}, {true, true}});
    c["resume"] = lifecycle({{true, false}, {false, true}});
    c["clock"] = [](const json& req) {
        const std::optional<std::string> tz =
            req.contains("tz") ? std::optional(TextArgument(req, "tz")) : std::nullopt;
        // The members are checked while the command is being built, so a request with one bad
        // member is refused before any part of it has changed the clock.
        if (tz && !Clock::IsKnownTimeZone(*tz))
            throw BadArgument(
                "\"tz\" must name a time zone of the system's database (\"Europe/Berlin\", \"UTC\") "
                "or be empty for the system's own, not " +
                Shown(*tz));
        std::optional<DateTime> set;
        if (req.contains("set")) {
            set = Clock::ParseIsoLocal(TextArgument(req, "set"));
            if (!set) throw BadArgument("\"set\" takes a local time like 2027-01-31T23:59:00");
        }
        // This allows 36,600 days, or 3,162,240,000 seconds, in either direction.
        constexpr double kCentury = 100 * 366 * 86400.0;
        const double advance = NumberArgument(req, "advance", 0, -kCentury, kCentury);
        const bool system = BoolArgument(req, "system", false);
        return Immediate([=](const json&) {
            // The order matters when members are combined. The zone changes before a local time is
            // set, and the advance counts from that time: set to 23:59:00 with an advance of 60
            // moves one minute on from it. The switch to the system clock comes last.
            if (tz) Clock::SetTimeZone(*tz);
            if (set) Clock::SetNow(*set);
            if (advance != 0) Clock::Advance(advance);
            if (system) Clock::UseSystemClock();
            return Outcome::Done({{"now", IsoText(Clock::Now())}});
        });
    };
    c["prefs"] = Now([] { return Outcome::Done(PlayerPrefs::Store().ToJson()); });
    // What the process has spent so far, as the operating system counts it, and the main thread's
    // CPU time per frame since launch.
    c["process"] = Now([] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // A timeval holds whole seconds and microseconds apart: 2 and 500000 give 2.5. The CPU
        // figure below adds the time spent in user code and in the kernel.
        const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
        const FrameTimes::Summary frames = FrameTimes::Read();
        return Outcome::Done({{"frame", Time::frameCount()},
                              {"cpuSeconds", seconds(usage.ru_utime) + seconds(usage.ru_stime)},
                              {"peakRssKb", static_cast<int64_t>(usage.ru_maxrss)},
                              {"frameCpuMs",
                               {{"frames", frames.frames},
                                {"p50", frames.p50Ms},
                                {"p99", frames.p99Ms},
                                {"max", frames.maxMs},
                                {"mean", frames.meanMs}}}});
    });
    // Crash tests: the process kills itself (SIGKILL) right before the `step`-th step (open, write,
    // flush, rename) of the whole-file writes from now on, so that it can stop between any two.
    c["kill_at_write"] = [](const json& req) {
        const int step = static_cast<int>(NumberArgument(req, "step", 1, 1, 1e6));
        return Immediate([step](const json&) {
            // The count is held by shared pointer because a std::function may be copied, and the
            // copies must go on counting together. It starts at 0 for each request: with step 3,
            // two calls return and the third raises the signal. Being atomic, it gives each call
            // its own number even across threads.
            auto steps = std::make_shared<std::atomic<int>>(0);
            AtomicFile::SetFailureHook([steps, step](AtomicFile::Step) {
                if (++*steps == step) std::raise(SIGKILL);
                return false;
            });
            return Outcome::Done({{"step", step}});
        });
    };
    c["screenshot"] = [](const json& req) {
        const std::string path = TextArgument(req, "path");
        if (path.empty()) throw BadArgument("\"path\" must not be empty");
        return [path](const json&, int frame) {
            if (frame == 0) return Outcome::Wait(); // draw the current state first
            // A missing back end is answered like a failed write, so a run without one gets
            // "failed" here.
            Backend* b = Loop::backend();
            if (!b || !b->Screenshot(path)) return Outcome::Fail("failed", "cannot write " + path);
            return Outcome::Done({{"path", path}});
        };
    };
    // Done on its first call, so Run writes this answer before it tests QuitRequested() again.
    c["quit"] = Now([] {
        Application::Quit();
        return Outcome::Done();
    });
}

// One answer line; a text that is not UTF-8 (an object's name, say) cannot stop the driver.
std::string Dump(const json& answer) {
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The failure member alone decides the shape: with one, the answer carries "error" and no
// "result", whatever the outcome's result holds.
json Answer(const json& id, const Outcome& o) {
    json a{{"id", id}, {"ok", !o.failure}};
    if (o.failure)
        a["error"] = {{"type", o.failure->type}, {"message", o.failure->message}};
    else
        a["result"] = o.result;
    return a;
}
} // namespace

// Assignment replaces an earlier command of the same name.
void RegisterCommand(const std::string& name, CommandFactory factory) {
    Commands()[name] = std::move(factory);
}

void SetTextReader(std::function<std::optional<std::string>(GameObject*)> reader) {
    textReader = std::move(reader);
}

GameObject* Locate(const std::string& locator) {
    if (locator.rfind("//", 0) == 0) {
        // For "//Panel/Title" the search finds the first Panel and looks for Title below it. If
        // that lookup fails, later objects called Panel are not tried.
        const std::string rest = locator.substr(2);
        const size_t slash = rest.find('/');
        const std::string first = rest.substr(0, slash);
        for (const auto& r : SceneManager::roots()) {
            // The first object of that name, then the rest of the path below it.
            if (GameObject* f = FindByName(r.get(), first))
                return slash == std::string::npos ? f : f->Find(rest.substr(slash + 1));
        }
        return nullptr;
    }
    const size_t slash = locator.find('/');
    // Without a slash, substr takes the whole text and the root itself is the answer.
    // "Main/Popups/WinPopup" gives the root Main and the remaining path "Popups/WinPopup".
    GameObject* root = SceneManager::FindRoot(locator.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    return root->Find(locator.substr(slash + 1));
}

json Describe(GameObject* o) {
    const Rect world = o->transform().worldRect();
    json d{{"name", o->name()},
           {"path", o->path()},
           {"active", o->activeSelf()},
           {"activeInHierarchy", o->activeInHierarchy()},
           {"rect", RectJson(WindowRect(world))},
           {"canvasRect", RectJson(world)}};
    // The "text" member is left out, not set to an empty string, when no reader is installed or
    // the reader returns nothing for this object.
    if (textReader)
        if (auto text = textReader(o)) d["text"] = *text;
    return d;
}

int Run(std::istream& in, std::ostream& out, bool echoRequests, std::chrono::milliseconds backgroundWait) {
    // The "hello" entry shows that the built-in commands are present, so another Run in the same
    // process does not register them again over replacements made since. Other commands added
    // beforehand do not stop the registration.
    if (Commands().empty() || !Commands().count("hello")) RegisterBuiltins();
    // Destroyed when Run returns. For a file or string that means waiting until the reader has
    // gone through the rest of the input, even after "quit".
    LineQueue lines(in);
    const bool headless = Application::isHeadless();

    // The request in progress. The command keeps its own state between calls, and frame counts the
    // steps made for it.
    struct Active {
        json id;
        json request;
        Command command;
        int frame = 0;
    };
    std::optional<Active> current;
    auto finish = [&](const Outcome& o) {
        // endl flushes, so a client waiting at the other end of a pipe receives each answer at
        // once. The reset below then lets the loop take the next line.
        out << Dump(Answer(current->id, o)) << std::endl;
        current.reset();
    };

    while (!Application::QuitRequested()) {
        if (!current) {
            // Headless: nothing moves until a request asks for frames.
            auto line = lines.Next(headless);
            if (!line) {
                // In a window, no line usually means none has arrived yet, and the step below
                // keeps the game moving. Headless, Next blocks, so it comes back empty only once
                // the input has closed, and the loop ends here.
                if (lines.Finished()) break;
                Loop::Step();
                continue;
            }
            // Blank lines get no answer. The carriage return is included so that an empty line
            // with a Windows line ending counts as blank too.
            if (line->find_first_not_of(" \t\r") == std::string::npos) continue;
            if (echoRequests) std::fprintf(stderr, "> %s\n", line->c_str());
            ParsedRequest parsed = ParseRequest(*line);
            if (parsed.failure) {
                // A line that could not be parsed is answered with a null id, and no command
                // becomes current.
                out << Dump(Answer(nullptr, Outcome{true, {}, parsed.failure})) << std::endl;
                continue;
            }
            json& req = parsed.request;
            const auto cmdMember = req.find("cmd");
            // A missing or non-string "cmd" is looked up as an empty name instead of making get()
            // throw.
            const std::string cmd =
                cmdMember != req.end() && cmdMember->is_string() ? cmdMember->get<std::string>() : "";
            auto it = Commands().find(cmd);
            const auto idMember = req.find("id");
            // Braced initialisers run from left to right, so the id is copied before the request
            // that holds it is moved away. The request is made current before its command is known
            // because finish reads the id from there.
            current = Active{idMember != req.end() ? *idMember : json(), std::move(req), nullptr, 0};
            if (it == Commands().end()) {
                finish(Outcome::Fail("badCommand", "unknown command " + Shown(cmd)));
                continue;
            }
            try {
                current->command = it->second(current->request);
            } catch (const BadArgument& e) {
                finish(Outcome::Fail("badArguments", e.what()));
                continue;
            } catch (const std::exception& e) {
                // Other exceptions from a factory are answered as well, so one unreadable request
                // does not end the run.
                finish(Outcome::Fail("badArguments", "the arguments of " + Shown(cmd) + " cannot be read (" +
                                                         e.what() + ")"));
                continue;
            }
        }
        Outcome o;
        try {
            o = current->command(current->request, current->frame);
        } catch (const std::exception& e) {
            // Fail marks the outcome as done, so a command that threw is answered and not called
            // again.
            o = Outcome::Fail("failed", "the command stopped: " + std::string(e.what()));
        }
        if (o.done) {
            // No step is made on this path, so requests that answer on their first call can follow
            // one another within the same frame.
            finish(o);
            continue;
        }
        // Background work gets its moment before each headless frame (DefaultBackgroundWait).
        if (headless && MainThread::BackgroundWork() > 0 && MainThread::Pending() == 0)
            MainThread::WaitForBackgroundWork(std::chrono::steady_clock::now() + backgroundWait);
        // The step comes after the call, so input the command has just queued is there for this
        // frame, and the next call sees how many frames have run.
        Loop::Step();
        ++current->frame;
    }
    // A command still waiting when the game quits gets an answer too, so its sender is not left
    // without one. The quit hooks run after this last answer.
    if (current) finish(Outcome::Fail("failed", "the game quit before the command finished"));
    Loop::RunQuitHooks();
    return 0;
}

} // namespace Engine::Driver
