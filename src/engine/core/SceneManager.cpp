/*
 * Owns the root objects and switches between registered scenes. Both load calls only queue a
 * request; Tick works on the front one, so loads run one at a time and in order. DoLoad then
 * clears the old roots and calls the builder, and GameObject uses AddRoot and RemoveRoot to pass
 * ownership in and out of the list.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <map>

namespace Engine {
namespace {
std::vector<std::unique_ptr<GameObject>> rootList;
std::map<int, SceneManager::Builder> builders;
int active = -1;

struct PendingLoad {
    int index;
    int framesLeft;
    std::shared_ptr<AsyncOperation> op;
};
std::vector<PendingLoad> pending;

// Collects weak references first, because destroying a root changes rootList and may also take
// another doomed root with it. The active index is set before the builder runs, so the builder
// already reads the new scene.
void DoLoad(int index) {
    // Destroy every root that does not survive scene loads.
    std::vector<Ref<GameObject>> doomed;
    for (const auto& r : rootList)
        if (!r->survivesSceneLoad()) doomed.emplace_back(r.get());
    for (auto& r : doomed)
        if (r) Object::DestroyImmediate(r.get());
    active = index;
    auto it = builders.find(index);
    if (it == builders.end()) {
        Debug::LogError("Scene " + std::to_string(index) + " is not registered");
        return;
    }
    it->second();
}
} // namespace

void SceneManager::Register(int index, Builder builder) {
    builders[index] = std::move(builder);
}

// Runs in the Tick that finds it at the front of the queue, not inside this call.
void SceneManager::LoadScene(int index) {
    auto op = std::make_shared<AsyncOperation>();
    pending.push_back({index, 0, op});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
    auto op = std::make_shared<AsyncOperation>();
    // One frame of delay: the first Tick to reach it reports 0.9, the next one loads.
    pending.push_back({index, 1, op});
    return op;
}

int SceneManager::activeScene() {
    return active < 0 ? 0 : active;
}

const std::vector<std::unique_ptr<GameObject>>& SceneManager::roots() {
    return rootList;
}
std::vector<std::unique_ptr<GameObject>>& SceneManager::mutableRoots() {
    return rootList;
}

GameObject* SceneManager::FindRoot(const std::string& name) {
    for (const auto& r : rootList)
        if (r->name() == name && !r->destroyRequested()) return r.get();
    return nullptr;
}

void SceneManager::Tick() {
    if (pending.empty()) return;
    PendingLoad& load = pending.front();
    if (load.framesLeft > 0) {
        --load.framesLeft;
        load.op->progress = 0.9f;
        return;
    }
    // Copied and removed before loading, since the builder or the callback may queue another load
    // and reallocate the list.
    PendingLoad current = load;
    pending.erase(pending.begin());
    DoLoad(current.index);
    current.op->progress = 1;
    current.op->isDone = true;
    if (current.op->completed) current.op->completed();
}

void SceneManager::DestroyAll() {
    pending.clear();
    while (!rootList.empty()) {
        GameObject* r = rootList.back().get();
        // A root whose slot reads 0 skips DestroyImmediate and is handed to Bury, then freed after
        // the loop.
        if (r->slot() != 0) {
            Object::DestroyImmediate(r);
            continue;
        }
        ObjectRegistry::Bury(std::move(rootList.back()));
        rootList.pop_back();
    }
    ObjectRegistry::FreeBuried();
    active = -1;
}

void SceneManager::AddRoot(std::unique_ptr<GameObject> root) {
    root->parent_ = nullptr;
    rootList.push_back(std::move(root));
}

std::unique_ptr<GameObject> SceneManager::RemoveRoot(GameObject* root) {
    for (auto it = rootList.begin(); it != rootList.end(); ++it) {
        if (it->get() == root) {
            // Ownership moves out before the erase, which would otherwise delete the object.
            auto owned = std::move(*it);
            rootList.erase(it);
            return owned;
        }
    }
    return nullptr;
}

} // namespace Engine
