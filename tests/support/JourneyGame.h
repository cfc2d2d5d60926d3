#pragma once
// A player's journey through the real program: the game headless under the driver (DriverProcess),
// with the few moves a journey is written in (tap, drag, the back key, waiting on what the screen
// shows) and the reads a player makes (a label's text, whether something is up). Failed moves are
// recorded as test failures where they happen, so a journey reads as the player's steps. A crash
// run kills the program at a chosen request (KillAt) and the journey runs on against nothing.
#include "support/DriverProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <functional>
#include <string>

namespace TestSupport {

class JourneyGame {
public:
    using json = nlohmann::json;

    JourneyGame(const std::string& userData, const std::string& args) : process_(userData, args) {
        std::signal(SIGPIPE, SIG_IGN); // a program that ends by itself must not end the test with it
    }

    bool running() const { return process_.running(); }
    // Ends the program with SIGKILL, as a phone ends an app: nothing of its own runs after this.
    void Kill() { process_.Kill(); }

    // One request: the command and its members; the whole answer (null once the program is gone).
    json Send(const std::string& cmd, json::object_t members = {}) {
        if (++requests_ == killAt_) {
            if (killWriteStep_ > 0) {
                process_.Send({{"cmd", "kill_at_write"}, {"step", killWriteStep_}});
            } else {
                process_.Send({{"cmd", "step"}, {"frames", killFrames_}});
                Gone();
            }
        }
        if (!running()) return nullptr;
        members["cmd"] = cmd;
        const json answer = process_.Send(std::move(members));
        if (answer.is_null()) { // the program has ended by itself
            EXPECT_TRUE(killWriteStep_ > 0) << "the program ended during " << cmd;
            Gone();
        }
        return answer;
    }
    // The answer's result, with a test failure naming the command when it did not succeed (and
    // none once the program has been killed).
    json Result(const std::string& cmd, json::object_t members = {}) {
        const json answer = Send(cmd, members);
        const bool ok = answer.is_object() && answer.value("ok", false);
        EXPECT_TRUE(ok || !running()) << cmd << " " << json(members).dump() << ": " << answer.dump();
        return ok ? answer["result"] : json::object();
    }

    // A crash run: the program is killed where the `request`-th request would go, after `frames`
    // more frames of play, or (with `writeStep`) it kills itself at that step of its file writes
    // from there on; every request after the kill answers null.
    void KillAt(int request, int frames, int writeStep = 0) {
        killAt_ = request;
        killFrames_ = frames;
        killWriteStep_ = writeStep;
    }
    std::function<void()> onKill; // called once the kill is done

    void Step(int frames) { Result("step", {{"frames", frames}}); }
    // Waits until the object at `locator` is in `state`; false (and a failure) when it never is.
    bool WaitFor(const std::string& locator, const std::string& state = "active", int frames = 600) {
        const json answer = Send("wait_for", {{"locator", locator}, {"state", state}, {"frames", frames}});
        const bool ok = answer.is_object() && answer.value("ok", false);
        EXPECT_TRUE(ok || !running()) << locator << " never became " << state << ": " << answer.dump();
        return ok;
    }
    // A tap on what the locator names (or a window point), then `settle` frames for its answer.
    void Tap(const json& at, int settle = 20) {
        Result("tap", {{"at", at}});
        if (settle > 0) Step(settle);
    }
    void Back(int settle = 20) {
        Result("key", {{"key", "back"}});
        if (settle > 0) Step(settle);
    }

    // What a player reads: the label's text ("<missing>" when there is none), whether it shows.
    std::string Text(const std::string& locator) {
        const json found = Send("find", {{"locator", locator}});
        return found.is_object() && found.value("ok", false) ? found["result"].value("text", "")
                                                             : "<missing>";
    }
    bool Shown(const std::string& locator) {
        const json found = Send("find", {{"locator", locator}});
        return found.is_object() && found.value("ok", false) &&
               found["result"].value("activeInHierarchy", false);
    }

    std::string Screen() { return Result("ui_state").value("state", ""); }
    json Prefs() { return Result("prefs"); }
    json Gameplay(const std::string& until = "now", int frames = 600) {
        return Result("gameplay", {{"until", until}, {"frames", frames}});
    }

private:
    DriverProcess process_;
    int requests_ = 0;
    int killAt_ = 0;
    int killFrames_ = 0;
    int killWriteStep_ = 0;

    void Gone() {
        process_.Kill();
        if (onKill) onKill();
    }
};

} // namespace TestSupport
