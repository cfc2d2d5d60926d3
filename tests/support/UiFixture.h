#pragma once
// A headless engine with the UI event system, and helpers to build small view trees and to
// send taps and drags through the same raw input the back ends and the driver use. UiTest is on
// the bare engine; GameUiTest has the whole game registered too.
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Masks.h"
#include "support/EngineFixture.h"

template <class Base> class UiTestOn : public Base {
protected:
    // A root canvas filling the screen, with a raycaster.
    static Engine::GameObject* MakeCanvas(const std::string& name = "Canvas") {
        auto* o = Engine::GameObject::Create(name);
        o->transform().Stretch();
        o->AddComponent<Engine::UI::Canvas>();
        o->AddComponent<Engine::UI::GraphicRaycaster>();
        return o;
    }
    // An image of the given size (canvas units) centred at a canvas point.
    static Engine::UI::Image* MakeImage(Engine::GameObject* parent, const std::string& name,
                                        Engine::Vector2 centre, Engine::Vector2 size) {
        auto* o = Engine::GameObject::Create(name, parent);
        auto& t = o->transform();
        t.anchorMin = t.anchorMax = {0, 0};
        t.anchoredPosition = centre;
        t.sizeDelta = size;
        return o->AddComponent<Engine::UI::Image>();
    }

    static Engine::Vector2 Screen(Engine::Vector2 canvas) { return Engine::Loop::CanvasToScreen(canvas); }
    static void Push(Engine::Vector2 canvas, Engine::PointerPhase phase, int id = 0) {
        Engine::Input::PushPointer({id, Screen(canvas), phase});
    }
    static void Tap(Engine::Vector2 canvas) {
        Push(canvas, Engine::PointerPhase::Down);
        Base::Frames(1);
        Push(canvas, Engine::PointerPhase::Up);
        Base::Frames(1);
    }
    // Down at `from`, `steps` moves to `to` (one per frame), up at `to`.
    static void Drag(Engine::Vector2 from, Engine::Vector2 to, int steps = 5) {
        Push(from, Engine::PointerPhase::Down);
        Base::Frames(1);
        for (int i = 1; i <= steps; ++i) {
            Push(Engine::Vector2::Lerp(from, to, static_cast<float>(i) / steps), Engine::PointerPhase::Move);
            Base::Frames(1);
        }
        Push(to, Engine::PointerPhase::Up);
        Base::Frames(1);
    }
};

using UiTest = UiTestOn<EngineTest>;
using GameUiTest = UiTestOn<GameTest>;
