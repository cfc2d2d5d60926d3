/*
 * Buffers pushed input and hands it over in whole frames. The Push functions append to the queued
 * lists under the mutex; BeginFrame moves these into the frame lists, which the getters read
 * without locking, so the getters belong to the thread that runs BeginFrame.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace Engine::Input {
namespace {
std::mutex mutex;
std::vector<PointerSample> queuedPointers, framePointers;
std::vector<Key> queuedKeys, frameKeys;
std::string queuedText, frameText;
std::set<int> held;
Vector2 lastPosition;
} // namespace

void PushPointer(const PointerSample& sample) {
    std::lock_guard lock(mutex);
    queuedPointers.push_back(sample);
}

void PushKey(Key key) {
    std::lock_guard lock(mutex);
    queuedKeys.push_back(key);
}

void PushText(const std::string& utf8) {
    std::lock_guard lock(mutex);
    queuedText += utf8;
}

const std::vector<PointerSample>& pointerSamples() {
    return framePointers;
}
const std::vector<Key>& keysDown() {
    return frameKeys;
}
const std::string& text() {
    return frameText;
}

bool GetKeyDown(Key key) {
    return std::find(frameKeys.begin(), frameKeys.end(), key) != frameKeys.end();
}
int touchCount() {
    return static_cast<int>(held.size());
}
Vector2 mousePosition() {
    return lastPosition;
}

void BeginFrame() {
    std::lock_guard lock(mutex);
    framePointers.swap(queuedPointers);
    // After the swap this holds last frame's samples; without the clear they would be delivered
    // again a frame later.
    queuedPointers.clear();
    frameKeys.swap(queuedKeys);
    queuedKeys.clear();
    frameText.swap(queuedText);
    queuedText.clear();
    for (const auto& s : framePointers) {
        lastPosition = s.screen;
        // Samples apply in order, so a Down and Up within one frame leave the id out of held,
        // though both stay in framePointers. A repeated Down counts once.
        if (s.phase == PointerPhase::Down)
            held.insert(s.id);
        else if (s.phase == PointerPhase::Up || s.phase == PointerPhase::Cancel)
            held.erase(s.id);
    }
}

// lastPosition is kept, so mousePosition still answers with the last known point.
void Clear() {
    std::lock_guard lock(mutex);
    queuedPointers.clear();
    framePointers.clear();
    queuedKeys.clear();
    frameKeys.clear();
    queuedText.clear();
    frameText.clear();
    held.clear();
}

} // namespace Engine::Input
