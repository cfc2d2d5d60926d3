#pragma once
// Raw input as the back ends (and the automation driver) deliver it: pointer samples in screen
// pixels (y down, as windows report them), keys and text. The UI event system turns them into
// pointer events once per frame.
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace Engine {

enum class PointerPhase { Down, Move, Up, Cancel };
enum class Key { Escape, Back, Return, Backspace, Delete, Left, Right, Home, End, Tab, Other };

struct PointerSample {
    int id = 0; // mouse: 0; touches: their finger id + 1
    Vector2 screen;
    PointerPhase phase = PointerPhase::Move;
};

namespace Input {
void PushPointer(const PointerSample& sample);
void PushKey(Key key);
void PushText(const std::string& utf8);
// The samples, keys and text of this frame (filled before the frame's updates run).
const std::vector<PointerSample>& pointerSamples();
const std::vector<Key>& keysDown();
const std::string& text();
bool GetKeyDown(Key key); // pressed this frame (the back key: Key::Escape or Key::Back)
int touchCount();         // pointers held down now
Vector2 mousePosition();  // last known pointer position, screen pixels
void BeginFrame();        // moves queued input into this frame's lists (the frame loop calls it)
void Clear();
} // namespace Input

} // namespace Engine
