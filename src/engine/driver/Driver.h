#pragma once
// The automation driver: one JSON request per line in, one JSON answer per line out. Requests
// carry an "id" and a "cmd"; answers echo the id with "ok": true and a "result", or "ok": false
// and an "error" with a "type" ("notFound", "badCommand", "badArguments", "timeout", "failed")
// and a "message". Commands act through the real input queue and answer after the frames they
// need. Game code can add commands (the puzzle solver, say).
#include <nlohmann/json.hpp>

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

// A command runs once per frame until it returns a result (done) or a failure; returning
// nullopt means "not yet, give me another frame". `frame` is 0 on the first call, before any
// frame has run for it.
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
// Creates a fresh per-request command (so each request can keep its own state in the closure).
using CommandFactory = std::function<Command(const nlohmann::json& request)>;

void RegisterCommand(const std::string& name, CommandFactory factory);

// How the driver reads an object's text (the UI layer installs it).
void SetTextReader(std::function<std::optional<std::string>(GameObject*)> reader);

// Finds an object: "Main/Popups/WinPopup/Title" (names from a root) or "//Title" (anywhere).
GameObject* Locate(const std::string& locator);
nlohmann::json Describe(GameObject* object); // name, path, active flags, world rect, text

// Runs the game under the driver until "quit" or the end of the input. Headless, frames advance
// only while a command needs them; in a window they run all the time. Returns the exit code.
int Run(std::istream& in, std::ostream& out, bool echoRequests = false);

} // namespace Driver
} // namespace Engine
