#include "engine/driver/Driver.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/driver/DriverInput.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace Engine::Driver {
namespace {
using json = nlohmann::json;

std::map<std::string, CommandFactory>& Commands() {
    static std::map<std::string, CommandFactory> commands;
    return commands;
}
std::function<std::optional<std::string>(GameObject*)> textReader;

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

// Reads lines on a thread so a window keeps drawing while it waits for input.
class LineQueue {
public:
    explicit LineQueue(std::istream& in)
        : reader_([this, &in] {
              std::string line;
              while (std::getline(in, line))
                  Push(line);
              std::lock_guard lock(mutex_);
              closed_ = true;
              ready_.notify_all();
          }) {}
    ~LineQueue() { reader_.detach(); } // a blocked getline cannot be interrupted

    // The next line; waits for one when `block`. nullopt: none now (or the input is closed).
    std::optional<std::string> Next(bool block) {
        std::unique_lock lock(mutex_);
        if (block) ready_.wait(lock, [this] { return !lines_.empty() || closed_; });
        if (lines_.empty()) return std::nullopt;
        std::string line = std::move(lines_.front());
        lines_.pop_front();
        return line;
    }
    bool Finished() {
        std::lock_guard lock(mutex_);
        return closed_ && lines_.empty();
    }

private:
    void Push(const std::string& line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
        ready_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::string> lines_;
    bool closed_ = false;
    std::thread reader_;
};

Command Immediate(std::function<Outcome(const json&)> f) {
    return [f = std::move(f)](const json& req, int) { return f(req); };
}

std::optional<DateTime> ParseIsoLocal(const std::string& text) {
    int y, mo, d, h = 0, mi = 0, s = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s) >= 3 && mo >= 1 &&
        mo <= 12 && d >= 1 && d <= DateTime::DaysInMonth(y, mo))
        return DateTime(y, mo, d, h, mi, s, 0, DateTimeKind::Local);
    return std::nullopt;
}

std::string IsoText(const DateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.Year(), t.Month(), t.Day(), t.Hour(),
                  t.Minute(), t.Second());
    return buf;
}

void RegisterBuiltins() {
    auto& c = Commands();
    c["hello"] = [](const json&) {
        return Immediate([](const json&) {
            return Outcome::Done({{"version", Application::version()},
                                  {"frame", Time::frameCount()},
                                  {"headless", Application::isHeadless()}});
        });
    };
    c["tree"] = [](const json&) {
        return Immediate([](const json&) {
            json objects = json::array();
            for (const auto& r : SceneManager::roots())
                Walk(r.get(), objects);
            return Outcome::Done({{"objects", objects}});
        });
    };
    c["find"] = [](const json&) {
        return Immediate([](const json& req) {
            const std::string locator = req.value("locator", req.value("path", ""));
            if (locator.empty()) return Outcome::Fail("badArguments", "a locator is required");
            GameObject* o = Locate(locator);
            if (!o) return Outcome::Done({{"exists", false}});
            json d = Describe(o);
            d["exists"] = true;
            return Outcome::Done(d);
        });
    };
    c["step"] = [](const json& req) {
        const int n = std::max(0, req.value("frames", req.value("n", 1)));
        return [n](const json&, int frame) {
            return frame >= n ? Outcome::Done({{"frame", Time::frameCount()}}) : Outcome::Wait();
        };
    };
    c["wait_for"] = [](const json& req) {
        const std::string locator = req.value("locator", req.value("path", ""));
        const std::string state = req.value("state", "exists");
        const int limit = req.value("frames", 600);
        return [=](const json&, int frame) {
            if (locator.empty()) return Outcome::Fail("badArguments", "a locator is required");
            GameObject* o = Locate(locator);
            const bool met = o && (state == "exists" || (state == "active" && o->activeInHierarchy()) ||
                                   (state == "inactive" && !o->activeInHierarchy()));
            const bool gone = state == "gone" && !o;
            if (met || gone) return Outcome::Done({{"frames", frame}, {"frame", Time::frameCount()}});
            if (frame >= limit)
                return Outcome::Fail("timeout", "'" + locator + "' not " + state + " after " +
                                                    std::to_string(limit) + " frames");
            return Outcome::Wait();
        };
    };
    c["tap"] = [](const json& req) { return MakeGesture(req, false); };
    c["drag"] = [](const json& req) { return MakeGesture(req, true); };
    c["key"] = [](const json& req) {
        const std::string name = req.value("key", "back");
        return [name](const json&, int frame) {
            if (frame == 0) {
                if (name == "back")
                    Input::PushKey(Key::Back);
                else if (name == "escape")
                    Input::PushKey(Key::Escape);
                else
                    return Outcome::Fail("badArguments", "unknown key '" + name + "' (back, escape)");
                return Outcome::Wait();
            }
            return Outcome::Done({{"frame", Time::frameCount()}});
        };
    };
    c["clock"] = [](const json&) {
        return Immediate([](const json& req) {
            if (req.contains("tz")) Clock::SetTimeZone(req.value("tz", ""));
            if (req.contains("set")) {
                auto t = ParseIsoLocal(req.value("set", ""));
                if (!t)
                    return Outcome::Fail("badArguments", "set takes a local time like 2027-01-31T23:59:00");
                Clock::SetNow(*t);
            }
            if (req.contains("advance")) {
                if (!req["advance"].is_number())
                    return Outcome::Fail("badArguments", "advance takes seconds");
                Clock::Advance(req["advance"].get<double>());
            }
            if (req.value("system", false)) Clock::UseSystemClock();
            return Outcome::Done({{"now", IsoText(Clock::Now())}});
        });
    };
    c["prefs"] = [](const json&) {
        return Immediate([](const json&) { return Outcome::Done(PlayerPrefs::Store().ToJson()); });
    };
    c["screenshot"] = [](const json& req) {
        const std::string path = req.value("path", "");
        return [path](const json&, int frame) {
            if (path.empty()) return Outcome::Fail("badArguments", "a path is required");
            if (frame == 0) return Outcome::Wait(); // draw the current state first
            Backend* b = Loop::backend();
            if (!b || !b->Screenshot(path)) return Outcome::Fail("failed", "cannot write " + path);
            return Outcome::Done({{"path", path}});
        };
    };
    c["quit"] = [](const json&) {
        return Immediate([](const json&) {
            Application::Quit();
            return Outcome::Done();
        });
    };
}

json Answer(const json& id, const Outcome& o) {
    json a{{"id", id}, {"ok", !o.failure}};
    if (o.failure)
        a["error"] = {{"type", o.failure->type}, {"message", o.failure->message}};
    else
        a["result"] = o.result;
    return a;
}
} // namespace

void RegisterCommand(const std::string& name, CommandFactory factory) {
    Commands()[name] = std::move(factory);
}

void SetTextReader(std::function<std::optional<std::string>(GameObject*)> reader) {
    textReader = std::move(reader);
}

GameObject* Locate(const std::string& locator) {
    if (locator.rfind("//", 0) == 0) {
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
    GameObject* root = SceneManager::FindRoot(locator.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    return root->Find(locator.substr(slash + 1));
}

json Describe(GameObject* o) {
    json d{{"name", o->name()},
           {"path", o->path()},
           {"active", o->activeSelf()},
           {"activeInHierarchy", o->activeInHierarchy()},
           {"rect", RectJson(o->transform().worldRect())}};
    if (textReader)
        if (auto text = textReader(o)) d["text"] = *text;
    return d;
}

int Run(std::istream& in, std::ostream& out, bool echoRequests) {
    if (Commands().empty() || !Commands().count("hello")) RegisterBuiltins();
    LineQueue lines(in);
    const bool headless = Application::isHeadless();

    struct Active {
        json id;
        json request;
        Command command;
        int frame = 0;
    };
    std::optional<Active> current;
    auto finish = [&](const Outcome& o) {
        out << Answer(current->id, o).dump() << std::endl;
        current.reset();
    };

    while (!Application::QuitRequested()) {
        if (!current) {
            // Headless: nothing moves until a request asks for frames.
            auto line = lines.Next(headless);
            if (!line) {
                if (lines.Finished()) break;
                Loop::Step();
                continue;
            }
            if (line->find_first_not_of(" \t\r") == std::string::npos) continue;
            if (echoRequests) std::fprintf(stderr, "> %s\n", line->c_str());
            json req = json::parse(*line, nullptr, false);
            if (req.is_discarded() || !req.is_object()) {
                out << Answer(nullptr, Outcome::Fail("badCommand", "not a JSON object: " + *line)).dump()
                    << std::endl;
                continue;
            }
            const auto cmdMember = req.find("cmd");
            const std::string cmd =
                cmdMember != req.end() && cmdMember->is_string() ? cmdMember->get<std::string>() : "";
            auto it = Commands().find(cmd);
            current = Active{req.value("id", json()), req, nullptr, 0};
            if (it == Commands().end()) {
                finish(Outcome::Fail("badCommand", "unknown command '" + cmd + "'"));
                continue;
            }
            try {
                current->command = it->second(req);
            } catch (const std::exception& e) {
                finish(Outcome::Fail("badArguments", e.what()));
                continue;
            }
        }
        Outcome o;
        try {
            o = current->command(current->request, current->frame);
        } catch (const std::exception& e) {
            o = Outcome::Fail("failed", e.what());
        }
        if (o.done) {
            finish(o);
            continue;
        }
        Loop::Step();
        ++current->frame;
    }
    if (current) finish(Outcome::Fail("failed", "the game quit before the command finished"));
    Loop::RunQuitHooks();
    return 0;
}

} // namespace Engine::Driver
