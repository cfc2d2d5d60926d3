#pragma once
// A clean engine for each test: headless back end, fixed 1/60 s frames, no objects, routines or
// tweens left from an earlier test.
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "platform/Backends.h"

#include <gtest/gtest.h>

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        Engine::Time::SetFixedStep(1.f / 60.f);
        Engine::Loop::SetBackend(Engine::Platform::CreateHeadless(540, 960));
    }
    void TearDown() override { Reset(); }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Engine::Loop::Step();
    }

private:
    static void Reset() {
        Engine::SceneManager::DestroyAll();
        Engine::Routines::Clear();
        Engine::Tweens::KillAll();
        Engine::Time::Reset();
    }
};
