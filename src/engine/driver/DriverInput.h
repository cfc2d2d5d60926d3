#pragma once
// The driver's tap and drag gestures: pointer samples pushed into the real input queue, one step
// per frame.
#include "engine/driver/Driver.h"

namespace Engine::Driver {

// {"at": locator or [x, y]} for a tap, {"from": ..., "to": ...} for a drag; points are screen
// pixels (y down). "frames" sets the length (drag default 12, tap hold default 1), "duration"
// sets it in seconds of frame time instead; "pointer" picks the finger (default 0, the mouse).
Command MakeGesture(const nlohmann::json& request, bool drag);

} // namespace Engine::Driver
