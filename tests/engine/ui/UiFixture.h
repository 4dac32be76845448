// A headless app with a display, one scene built by the test, and helpers to drive fingers.
#pragma once

#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/headless/HeadlessDisplay.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UISystem.h"

namespace EngineTest {

// Owns the app, its display and the frame driver for one test. Pointer helpers queue events, and
// the next frame delivers them.
class UiTest : public ::testing::Test {
protected:
    UiTest() { app.SetDisplay(&display); }
    ~UiTest() override {
        // Tweens are reached through static calls and not through the app, so they are ended here
        // before the objects of this test go away.
        Engine::UI::Tweens::KillAll();
        // Members are destroyed in reverse order, the display before the app, so the app must let
        // go of its pointer first.
        app.SetDisplay(nullptr);
    }

    // Builds one scene with a canvas root; `build` fills the canvas.
    void Build(const std::function<void(Engine::GameObject& canvas)>& build) {
        app.Scenes().AddScene("ui", [this, build](Engine::Scene& scene) {
            Engine::GameObject& root = scene.CreateObject("Canvas");
            canvas = &root.AddComponent<Engine::UI::Canvas>();
            build(root);
        });
        app.Boot(0);
        // The first frame lays out and draws, so tests can read rectangles and calls at once.
        driver.Frame();
    }

    void Down(Engine::UI::Vec2 p, int id = 1) { Inject(Engine::UI::PointerEvent::Kind::Down, p, id); }
    void Move(Engine::UI::Vec2 p, int id = 1) { Inject(Engine::UI::PointerEvent::Kind::Move, p, id); }
    void Up(Engine::UI::Vec2 p, int id = 1) { Inject(Engine::UI::PointerEvent::Kind::Up, p, id); }
    void Inject(Engine::UI::PointerEvent::Kind kind, Engine::UI::Vec2 p, int id) {
        display.PointerInput().Inject(Engine::UI::PointerEvent{kind, id, p});
    }
    void Tap(Engine::UI::Vec2 p) {
        // Press and release arrive within the same frame.
        Down(p);
        Up(p);
        driver.Frame();
    }

    Engine::Application app;
    // Declared after the app it refers to; one frame is 1/30 s.
    Engine::HeadlessDriver driver{app, 1.0 / 30.0};
    Engine::HeadlessDisplay display;
    Engine::UI::Canvas* canvas = nullptr;
};

}  // namespace EngineTest
