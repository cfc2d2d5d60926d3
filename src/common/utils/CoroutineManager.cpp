#include "common/utils/CoroutineManager.h"

namespace Kestrim::Utils {

Engine::Routine CoroutineManager::Run(int id, Engine::Routine routine) {
    co_await routine;
    Coroutines.erase(id);
}

int CoroutineManager::StartCoroutine(Engine::Routine routine) {
    const int id = ++counter;
    Coroutines[id] = {}; // recorded before it runs: a routine that ends at once removes its entry
    Engine::Coroutine started = Behaviour::StartCoroutine(Run(id, std::move(routine)));
    if (auto it = Coroutines.find(id); it != Coroutines.end()) {
        if (started)
            it->second = started;
        else
            Coroutines.erase(it); // could not start (manager inactive)
    }
    return id;
}

void CoroutineManager::StopCoroutine(int id) {
    auto it = Coroutines.find(id);
    if (it == Coroutines.end()) return;
    Engine::Coroutine routine = it->second;
    Coroutines.erase(it);
    Behaviour::StopCoroutine(routine);
}

void CoroutineManager::StopAllCoroutines() {
    Coroutines.clear();
    Behaviour::StopAllCoroutines();
}

} // namespace Kestrim::Utils
