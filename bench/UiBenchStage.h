#pragma once
// The UI root for the popup benchmarks: the headless engine at 540 x 960 with the whole game
// registered, the UI root built as start-up builds it (English) and its splash closed.
#include "app/RegisterGame.h"
#include "engine/Init.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "platform/Backends.h"
#include "ui/harness/UiHarness.h"

namespace BenchSupport {

inline Kestrim::Pazzim::UI::Harness::Stage& UiStage() {
    Engine::Debug::SetQuiet(true);
    Engine::Init(Engine::Platform::CreateHeadless(540, 960));
    Kestrim::Pazzim::RegisterGame();
    Engine::ProcessState::ResetAll();
    static Kestrim::Pazzim::UI::Harness::Stage stage;
    stage = *Kestrim::Pazzim::UI::Harness::Build(false, "en");
    stage.ui->CloseSplash();
    return stage;
}

} // namespace BenchSupport
