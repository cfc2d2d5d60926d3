#pragma once
// The quit scene's object: lowers the priority of background loading and ends the application.
#include "engine/core/Behaviour.h"

namespace Kestrim::Pazzim {

class Quit : public Engine::Behaviour {
protected:
    void Awake() override;
};

} // namespace Kestrim::Pazzim
