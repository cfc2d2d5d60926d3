#pragma once
// The engine's start: the first call registers the engine's widget types, installs the UI event
// system as the frame loop's input hook and layout pass, and lists the engine's process-wide
// state (see core/ProcessState.h); every call installs the given back end (null: frames run
// without drawing, input or real time). Every program and every test fixture calls this before
// anything else of the engine; nothing else registers widgets or installs the event system.
#include "engine/core/Engine.h"

#include <memory>

namespace Engine {

void Init(std::unique_ptr<Backend> backend);

} // namespace Engine
