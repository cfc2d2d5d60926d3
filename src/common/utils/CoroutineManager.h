#pragma once
// The shared routine runner: routines started here outlive the screen that started them. Each
// gets an id; a finished routine removes its own entry.
#include "common/utils/SingletonBehaviour.h"

#include <map>

namespace Kestrim::Utils {

class CoroutineManager : public SingletonBehaviour<CoroutineManager> {
public:
    int StartCoroutine(Engine::Routine routine); // the new id (ids count up from 1)
    void StopCoroutine(int id);                  // unknown ids are ignored
    void StopAllCoroutines();
    int CoroutineRunningCount() const { return static_cast<int>(Coroutines.size()); }
    int Counter() const { return counter; }

private:
    Engine::Routine Run(int id, Engine::Routine routine);

    int counter = 0;
    std::map<int, Engine::Coroutine> Coroutines;
};

} // namespace Kestrim::Utils
