#pragma once
// The driver's tap and drag gestures: pointer samples pushed into the real input queue, one step
// per frame.
#include "engine/driver/Driver.h"

namespace Engine::Driver {

// {"at": locator or [x, y]} for a tap, {"from": ..., "to": ...} for a drag; points are screen
// pixels (y down), the system of "rect" in the driver's answers. "frames" sets the length (1 to
// kMaxFrames; drag default 12, tap hold default 1), "duration" sets it in seconds of frame time
// instead; "pointer" picks the finger (0 to 15, default 0, the mouse). A missing or mistyped member
// throws BadArgument; a locator that finds nothing fails the command as "notFound".
Command MakeGesture(const nlohmann::json& request, bool drag);

} // namespace Engine::Driver
