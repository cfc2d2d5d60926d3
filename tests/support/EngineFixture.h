#pragma once
// A clean engine for each test: Engine::Init on a headless back end, fixed 1/60 s frames, and all
// listed process-wide state put back before and after (Engine::ProcessState::ResetAll): no
// objects, routines, tweens, input, flags or hooks left from an earlier test. GameTest adds the
// whole game's registration, so its components, driver commands and state are there too.
#include "app/RegisterGame.h"
#include "engine/Init.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "platform/Backends.h"

#include <gtest/gtest.h>

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Init(Engine::Platform::CreateHeadless(540, 960));
        Register();
        Engine::ProcessState::ResetAll();
        Engine::Time::SetFixedStep(1.f / 60.f);
    }
    void TearDown() override { Engine::ProcessState::ResetAll(); }

    // What the fixture registers after the engine, before the state is put back.
    virtual void Register() {}

    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Engine::Loop::Step();
    }
};

class GameTest : public EngineTest {
protected:
    void Register() override { Kestrim::Pazzim::RegisterGame(); }
};
