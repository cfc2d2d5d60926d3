/*
 * Ends the application as soon as its object awakes, after lowering the priority of background
 * loading.
 */
#include "app/main/Quit.h"

#include "engine/core/Application.h"
#include "engine/core/QualitySettings.h"

namespace Kestrim::Pazzim {

void Quit::Awake() {
    Engine::Application::SetBackgroundLoadingPriority(Engine::ThreadPriority::BelowNormal);
    Engine::Application::Quit();
}

} // namespace Kestrim::Pazzim
