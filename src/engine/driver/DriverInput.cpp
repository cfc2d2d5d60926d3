/*
 * Builds tap and drag commands that play out over several frames. Points and length are worked out
 * once, while the command is built, so a bad member throws there and an object that moves later is
 * not followed. The returned lambda holds copies of these values and depends only on the frame
 * number it is given: press at frame 0, moves between, release at `frames`, answer on the step
 * after.
 */
#include "engine/driver/DriverInput.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/driver/DriverRequest.h"

#include <cmath>

namespace Engine::Driver {
namespace {
using json = nlohmann::json;

// A point member: a locator (the centre of the object's world rect; empty, with `missing` set, when
// no object is there) or [x, y] in screen pixels.
std::optional<Vector2> PointOf(const json& req, const char* name, std::string& missing) {
    const auto it = req.find(name);
    if (it != req.end() && it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
        return Vector2((*it)[0].get<float>(), (*it)[1].get<float>());
    if (it != req.end() && it->is_string()) {
        GameObject* o = Locate(it->get<std::string>());
        if (!o) {
            missing = "no object at '" + it->get<std::string>() + "'";
            return std::nullopt;
        }
        return Loop::CanvasToScreen(o->transform().worldRect().center());
    }
    throw BadArgument("\"" + std::string(name) + "\" " + (it == req.end() ? "is required" : "must be") +
                      ": a locator or [x, y] in screen pixels" +
                      (it == req.end() ? "" : ", not " + Shown(*it)));
}

// "frames" wins over "duration". With a step of 0.02 s, a duration of 0.5 gives 25 frames; a
// positive duration below half a step still gives 1, and zero gives `fallback`.
int FramesOf(const json& req, int fallback) {
    if (req.contains("frames")) return IntArgument(req, "frames", fallback, 1, kMaxFrames);
    // A fixed step of zero would make the division below meaningless, so a 60th of a second stands
    // in.
    const float step = Time::fixedStep() > 0 ? Time::fixedStep() : 1.f / 60.f;
    const double seconds = NumberArgument(req, "duration", 0, 0, kMaxFrames * double(step));
    return seconds > 0 ? std::max(1, static_cast<int>(std::lround(seconds / step))) : fallback;
}
} // namespace

Command MakeGesture(const json& req, bool drag) {
    std::string missing;
    std::optional<Vector2> from, to;
    if (drag) {
        from = PointOf(req, "from", missing);
        to = PointOf(req, "to", missing);
    } else {
        from = to = PointOf(req, "at", missing);
    }
    const int frames = FramesOf(req, drag ? 12 : 1);
    const int pointer = IntArgument(req, "pointer", 0, 0, 15);
    return [=](const json&, int frame) -> Outcome {
        // A locator that found nothing is reported here, on the first step, before any press is
        // pushed.
        if (!from || !to) return Outcome::Fail("notFound", missing);
        if (frame == 0) {
            Input::PushPointer({pointer, *from, PointerPhase::Down});
            return Outcome::Wait();
        }
        // In a 12-frame drag from x 0 to x 120, frame 3 moves to 30. A tap just holds.
        if (frame < frames) {
            if (drag)
                Input::PushPointer(
                    {pointer, Vector2::Lerp(*from, *to, float(frame) / frames), PointerPhase::Move});
            return Outcome::Wait();
        }
        if (frame == frames) {
            // The interpolation stops one frame short, so this puts the pointer exactly on the end
            // point before the release.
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
