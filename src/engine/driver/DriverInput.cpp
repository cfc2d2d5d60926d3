#include "engine/driver/DriverInput.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"

#include <cmath>

namespace Engine::Driver {
namespace {
using json = nlohmann::json;

// A point from a locator (the centre of the object's world rect) or [x, y] screen pixels.
std::optional<Vector2> PointOf(const json& value, std::string& error) {
    if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number())
        return Vector2(value[0].get<float>(), value[1].get<float>());
    if (value.is_string()) {
        GameObject* o = Locate(value.get<std::string>());
        if (!o) {
            error = "no object at '" + value.get<std::string>() + "'";
            return std::nullopt;
        }
        return Loop::CanvasToScreen(o->transform().worldRect().center());
    }
    error = "a point is a locator or [x, y] in screen pixels";
    return std::nullopt;
}

int FramesOf(const json& req, int fallback) {
    if (req.contains("frames") && req["frames"].is_number()) return std::max(1, req["frames"].get<int>());
    if (req.contains("duration") && req["duration"].is_number()) {
        const float step = Time::fixedStep() > 0 ? Time::fixedStep() : 1.f / 60.f;
        return std::max(1, static_cast<int>(std::lround(req["duration"].get<float>() / step)));
    }
    return fallback;
}
} // namespace

Command MakeGesture(const json& req, bool drag) {
    std::string error;
    std::optional<Vector2> from, to;
    if (drag) {
        from = PointOf(req.value("from", json()), error);
        if (from) to = PointOf(req.value("to", json()), error);
    } else {
        from = PointOf(req.contains("at") ? req["at"] : req.value("locator", json()), error);
        to = from;
    }
    const int frames = FramesOf(req, drag ? 12 : 1);
    const int pointer = req.value("pointer", 0);
    return [=](const json&, int frame) -> Outcome {
        if (!from || !to)
            return Outcome::Fail(error.find("no object") == 0 ? "notFound" : "badArguments", error);
        if (frame == 0) {
            Input::PushPointer({pointer, *from, PointerPhase::Down});
            return Outcome::Wait();
        }
        if (frame < frames) {
            if (drag)
                Input::PushPointer(
                    {pointer, Vector2::Lerp(*from, *to, float(frame) / frames), PointerPhase::Move});
            return Outcome::Wait();
        }
        if (frame == frames) {
            if (drag) Input::PushPointer({pointer, *to, PointerPhase::Move});
            Input::PushPointer({pointer, *to, PointerPhase::Up});
            return Outcome::Wait();
        }
        return Outcome::Done({{"frame", Time::frameCount()},
                              {"from", json::array({from->x, from->y})},
                              {"to", json::array({to->x, to->y})}});
    };
}

} // namespace Engine::Driver
