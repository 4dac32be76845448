// Pointer, wheel, touch, text and keys from SDL events pushed onto SDL's real queue, as the
// widgets see them during a frame, in logical points; and scripted input.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/sdl/SdlTestSupport.h"

// For comparing whole event lists (found by argument-dependent lookup).
namespace Engine::UI {
static bool operator==(const PointerEvent& a, const PointerEvent& b) {
    return a.kind == b.kind && a.pointerId == b.pointerId && a.position == b.position;
}
[[maybe_unused]] static std::ostream& operator<<(std::ostream& out, const PointerEvent& e) {
    return out << static_cast<int>(e.kind) << "#" << e.pointerId << "@" << e.position.x << "," << e.position.y;
}
}  // namespace Engine::UI

namespace {

using Engine::KeyCode;
using Engine::UI::PointerEvent;
using Engine::UI::Vec2;
using Kind = Engine::UI::PointerEvent::Kind;

// A 1080x1920 window: 2 pixels per point. Each frame's pointer state is copied where the test
// can read it after the frame.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen.Open(1080, 1920);
        screen.driver->SetDraw([this](Engine::UI::IRenderer&) {
            auto& p = screen.driver->Display().Pointer();
            events.assign(p.Events().begin(), p.Events().end());
            pinch = p.Pinch();
            pinchCenter = p.PinchCenter();
            typed = std::string(p.TypedText());
            position = p.Position();
            const auto* keys = screen.app.Input();
            escapeDown = keys->GetKeyDown(KeyCode::Escape);
            escapeHeld = keys->GetKey(KeyCode::Escape);
            aDown = keys->GetKeyDown(KeyCode::A);
        });
    }

    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    static void Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        Push(e);
    }

    SdlTest::Offscreen screen;
    std::vector<PointerEvent> events;
    float pinch = 1;
    Vec2 pinchCenter;
    std::string typed;
    Vec2 position;
    bool escapeDown = false, escapeHeld = false, aDown = false;
};

// The mouse is pointer 0 while the left button is down; it hovers otherwise; mouse events SDL
// makes from touches are ignored.
TEST_F(SdlInputTest, MouseInLogicalPoints) {
    Mouse(SDL_MOUSEMOTION, 100, 300);
    screen.driver->Frame();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(position, (Vec2{50, 150}));

    Mouse(SDL_MOUSEBUTTONDOWN, 200, 400);
    Mouse(SDL_MOUSEMOTION, 220, 440);
    Mouse(SDL_MOUSEBUTTONUP, 240, 480);
    Mouse(SDL_MOUSEBUTTONDOWN, 900, 900, SDL_TOUCH_MOUSEID);
    screen.driver->Frame();
    EXPECT_EQ(events, (std::vector<PointerEvent>{
                          {Kind::Down, 0, {100, 200}}, {Kind::Move, 0, {110, 220}}, {Kind::Up, 0, {120, 240}}}));
    screen.driver->Frame();
    EXPECT_TRUE(events.empty());
}

// Fingers are pointers 1, 2, ... at their fraction of the logical screen, each delivered once.
TEST_F(SdlInputTest, TouchesArriveOnceAsFingers) {
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    Mouse(SDL_MOUSEBUTTONDOWN, 540, 480, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    Mouse(SDL_MOUSEMOTION, 540, 960, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    Mouse(SDL_MOUSEBUTTONUP, 540, 960, SDL_TOUCH_MOUSEID);
    screen.driver->Frame();
    EXPECT_EQ(events, (std::vector<PointerEvent>{
                          {Kind::Down, 1, {270, 240}}, {Kind::Move, 1, {270, 480}}, {Kind::Up, 1, {270, 480}}}));
}

// A second finger turns the touch into a pinch: the first press is cancelled, moves are not a
// drag, and the frame's factor is the change of the fingers' distance about their middle.
TEST_F(SdlInputTest, TwoFingersPinch) {
    Finger(SDL_FINGERDOWN, 1, 0.4f, 0.5f);
    screen.driver->Frame();
    EXPECT_EQ(events, (std::vector<PointerEvent>{{Kind::Down, 1, {216, 480}}}));
    Finger(SDL_FINGERDOWN, 2, 0.6f, 0.5f);
    screen.driver->Frame();
    EXPECT_EQ(events, (std::vector<PointerEvent>{{Kind::Cancel, 1, {216, 480}}}));
    EXPECT_EQ(pinch, 1.0f);
    Finger(SDL_FINGERMOTION, 2, 0.7f, 0.5f);  // 108 -> 162 points apart
    screen.driver->Frame();
    EXPECT_TRUE(events.empty());
    EXPECT_NEAR(pinch, 1.5f, 1e-4f);
    EXPECT_NEAR(pinchCenter.x, 297, 1e-3f);
    EXPECT_NEAR(pinchCenter.y, 480, 1e-3f);
    screen.driver->Frame();
    EXPECT_EQ(pinch, 1.0f);
    Finger(SDL_FINGERUP, 1, 0.4f, 0.5f);
    Finger(SDL_FINGERMOTION, 2, 0.8f, 0.5f);
    Finger(SDL_FINGERUP, 2, 0.8f, 0.5f);
    screen.driver->Frame();
    EXPECT_TRUE(events.empty());
    // After the pinch a new touch is a plain press again.
    Finger(SDL_FINGERDOWN, 3, 0.1f, 0.1f);
    screen.driver->Frame();
    EXPECT_EQ(events, (std::vector<PointerEvent>{{Kind::Down, 1, {54, 96}}}));
}

// On a desktop the wheel pinches about the mouse, a notch a step.
TEST_F(SdlInputTest, TheWheelPinchesAboutTheMouse) {
    Mouse(SDL_MOUSEMOTION, 400, 600);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2;
    e.wheel.preciseY = 2;
    Push(e);
    screen.driver->Frame();
    EXPECT_NEAR(pinch, 1.21f, 1e-4f);
    EXPECT_EQ(pinchCenter, (Vec2{200, 300}));
    e.wheel.y = -1;
    e.wheel.preciseY = -1;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Push(e);
    screen.driver->Frame();
    EXPECT_NEAR(pinch, 1.1f, 1e-4f);
}

// What a script injects arrives with the next frame, in order with the device's events, and
// only in that frame.
TEST_F(SdlInputTest, InjectedInputArrivesWithTheNextFrame) {
    auto& pointer = screen.driver->Pointer();
    screen.driver->Frame();
    Mouse(SDL_MOUSEBUTTONDOWN, 20, 20);  // polled at the start of the next frame
    pointer.Inject({Kind::Down, 1, {30, 40}});
    pointer.Inject({Kind::Up, 1, {30, 41}});
    pointer.InjectPinch({100, 100}, 0.5f);
    pointer.InjectText("héllo");
    pointer.InjectText(" you");
    EXPECT_TRUE(pointer.Events().empty());
    screen.driver->Frame();
    EXPECT_EQ(events, (std::vector<PointerEvent>{
                          {Kind::Down, 1, {30, 40}}, {Kind::Up, 1, {30, 41}}, {Kind::Down, 0, {10, 10}}}));
    EXPECT_EQ(pinch, 0.5f);
    EXPECT_EQ(pinchCenter, (Vec2{100, 100}));
    EXPECT_EQ(typed, "héllo you");
    screen.driver->Frame();
    EXPECT_EQ(events.size(), 0u);
    EXPECT_EQ(pinch, 1.0f);
    EXPECT_EQ(typed, "");

    // An injection made by the before-frame hook (a script step) is in that same frame.
    screen.driver->SetBeforeFrame([&] { pointer.Inject({Kind::Down, 2, {5, 5}}); });
    screen.driver->Frame();
    EXPECT_EQ(events, (std::vector<PointerEvent>{{Kind::Down, 2, {5, 5}}}));
}

// Typed text reaches the UI only while an input field has text input on.
TEST_F(SdlInputTest, TypedTextOnlyWhileTextInputIsOn) {
    auto text = [](const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
        Push(e);
    };
    auto& pointer = screen.driver->Pointer();
    text("no");
    screen.driver->Frame();
    EXPECT_EQ(typed, "");
    pointer.StartTextInput({10, 10, 200, 40});
    EXPECT_TRUE(pointer.TextInputActive());
    text("ab");
    text("ç");
    screen.driver->Frame();
    EXPECT_EQ(typed, "abç");
    // Typing letters into the field is not pressing keys; Return and Backspace still are.
    bool pDown = true, backspaceDown = false;
    screen.driver->SetAfterFrame([&] {
        pDown = screen.app.Input()->GetKeyDown(KeyCode::P);
        backspaceDown = screen.app.Input()->GetKeyDown(KeyCode::Backspace);
    });
    Key(SDL_KEYDOWN, SDLK_p);
    Key(SDL_KEYDOWN, SDLK_BACKSPACE);
    screen.driver->Frame();
    EXPECT_FALSE(pDown);
    EXPECT_TRUE(backspaceDown);
    pointer.StopTextInput();
    Key(SDL_KEYUP, SDLK_p);
    Key(SDL_KEYDOWN, SDLK_p);
    text("zz");
    screen.driver->Frame();
    EXPECT_EQ(typed, "");
    EXPECT_TRUE(pDown);
}

// Keys: down in their first frame, held until released, repeats are not presses, the phone's
// back button is Escape; scripted presses last one frame.
TEST_F(SdlInputTest, KeysAndTheBackButton) {
    Key(SDL_KEYDOWN, SDLK_AC_BACK);
    screen.driver->Frame();
    EXPECT_TRUE(escapeDown);
    EXPECT_TRUE(escapeHeld);
    Key(SDL_KEYDOWN, SDLK_AC_BACK, 1);
    screen.driver->Frame();
    EXPECT_FALSE(escapeDown);
    EXPECT_TRUE(escapeHeld);
    Key(SDL_KEYUP, SDLK_AC_BACK);
    screen.driver->Frame();
    EXPECT_FALSE(escapeHeld);

    screen.driver->Keyboard().Press(KeyCode::A);
    screen.driver->Frame();
    EXPECT_TRUE(aDown);
    screen.driver->Frame();
    EXPECT_FALSE(aDown);

    struct MapCase {
        SDL_Keycode sdl;
        KeyCode key;
    };
    for (const MapCase c : {MapCase{SDLK_a, KeyCode::A},
                            {SDLK_z, KeyCode::Z},
                            {SDLK_0, KeyCode::Alpha0},
                            {SDLK_9, KeyCode::Alpha9},
                            {SDLK_ESCAPE, KeyCode::Escape},
                            {SDLK_RETURN, KeyCode::Return},
                            {SDLK_KP_ENTER, KeyCode::Return},
                            {SDLK_BACKSPACE, KeyCode::Backspace},
                            {SDLK_SPACE, KeyCode::Space},
                            {SDLK_TAB, KeyCode::Tab},
                            {SDLK_UP, KeyCode::UpArrow},
                            {SDLK_DOWN, KeyCode::DownArrow},
                            {SDLK_LEFT, KeyCode::LeftArrow},
                            {SDLK_RIGHT, KeyCode::RightArrow},
                            {SDLK_F5, KeyCode::None}})
        EXPECT_EQ(Engine::SdlKeyboard::Map(c.sdl), c.key) << c.sdl;
}

}  // namespace
