#pragma once
// The automation driver: one JSON request per line in, one JSON answer per line out. A request is
// an object with an "id" (echoed) and a "cmd"; the answer is {"id", "ok": true, "result"} or
// {"id", "ok": false, "error": {"type", "message"}} with type "notFound", "badCommand" (not a JSON
// object, unknown cmd), "badArguments" (not UTF-8, nested too deep, a member missing, mistyped or
// out of range; the message names it), "timeout" or "failed". Commands act through the real input
// queue and answer after the frames they need; headless, frames advance only while one runs.
//
//   cmd         members (default)                                    result
//   hello                                                            version, frame, headless
//   tree                                                             objects: [Describe of each]
//   find        locator                                              exists, and Describe's members
//   step        frames (1, 0..kMaxFrames)                            frame
//   wait_for    locator, state (exists|active|inactive|gone),        frames waited, frame;
//               frames (600)                                         "timeout" past the limit
//   tap         at (locator or [x, y]), frames | duration, pointer   frame, from, to
//   drag        from, to, frames (12) | duration, pointer            frame, from, to
//   key         key (back|escape)                                    frame
//   clock       set (local ISO time), advance (seconds), tz, system  now (local ISO time)
//   prefs                                                            every stored preference
//   process                                                          frame, cpuSeconds, peakRssKb,
//                                                                    frameCpuMs (frames, p50, p99,
//                                                                    max, mean: main thread, per frame)
//   kill_at_write step (1)      SIGKILL before that step of the file writes from now   step
//   screenshot  path                                                 path
//   pause                                                            paused, focused, frame
//   resume                                                           paused, focused, frame
//   quit                                                             {}
// pause and resume report what minimising and restoring a window report (focus lost and paused;
// resumed and focus back), delivered to the behaviours in the next frame.
// Points and "rect" are window pixels, y down; "canvasRect" is canvas units, y up. Game code adds
// commands with RegisterCommand (the solver's "solve" and "next_drag").
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

namespace Engine {

class GameObject;

namespace Driver {

struct Failure {
    std::string type;
    std::string message;
};

// A command runs once per frame until its outcome is done (a result or a failure); Wait() means
// "not yet, give me another frame". `frame` is 0 on the first call, before any frame has run for
// it.
struct Outcome {
    bool done = false;
    nlohmann::json result;
    std::optional<Failure> failure;
    static Outcome Wait() { return {}; }
    static Outcome Done(nlohmann::json r = nlohmann::json::object()) {
        return {true, std::move(r), std::nullopt};
    }
    static Outcome Fail(std::string type, std::string message) {
        return {true, {}, Failure{std::move(type), std::move(message)}};
    }
};
using Command = std::function<Outcome(const nlohmann::json& request, int frame)>;
// Creates a fresh per-request command (so each request can keep its own state in the closure). It
// reads the request's members with the readers of DriverRequest.h; a BadArgument it throws is
// answered as "badArguments".
using CommandFactory = std::function<Command(const nlohmann::json& request)>;

void RegisterCommand(const std::string& name, CommandFactory factory);

// How the driver reads an object's text (the UI layer installs it).
void SetTextReader(std::function<std::optional<std::string>(GameObject*)> reader);

// Finds an object: "Main/Popups/WinPopup/Title" (names from a root) or "//Title" (anywhere).
GameObject* Locate(const std::string& locator);
// name, path, active, activeInHierarchy, rect (window pixels, y down: [left, top, width, height]),
// canvasRect (canvas units, y up: [x, y, width, height]) and text (labels and entry fields).
nlohmann::json Describe(GameObject* object);

// Headless frames take no real time, so background work (worker jobs, transfers) could finish any
// number of frames later depending on the machine's load. Each headless frame waits for it up to
// this long, so its result arrives on the same frame on every run; a transfer that stalls costs at
// most this much real time a frame. Runs that must repeat exactly (seeded) wait longer.
constexpr std::chrono::milliseconds DefaultBackgroundWait{20};

// Runs the game under the driver until "quit" or the end of the input. Headless, frames advance
// only while a command needs them; in a window they run all the time. Returns the exit code.
int Run(std::istream& in, std::ostream& out, bool echoRequests = false,
        std::chrono::milliseconds backgroundWait = DefaultBackgroundWait);

} // namespace Driver
} // namespace Engine
