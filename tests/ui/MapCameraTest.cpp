#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/OrthographicCamera.h"
#include "tests/ui/ScreensFixture.h"
#include "engine/ui/RectTransform.h"
#include "ui/map/CameraController.h"
#include "ui/map/CameraShake.h"
#include "ui/map/InputManager.h"
#include "ui/map/InputTouchController.h"

namespace {

using Engine::UI::PointerEvent;
using Engine::UI::Vec2;
using UmbrakInput::Detail::InputTouchController;

PointerEvent Down(int id, Vec2 p) { return {PointerEvent::Kind::Down, id, p}; }
PointerEvent Move(int id, Vec2 p) { return {PointerEvent::Kind::Move, id, p}; }
PointerEvent Up(int id, Vec2 p) { return {PointerEvent::Kind::Up, id, p}; }

bool NothingOnUI(Vec2) { return false; }

// The touch controller alone, on a screen 1,080 wide (a phone's pixels).
TEST(InputTouchControllerTest, DragScrollsAndPinchZoomsInScreenWidths) {
    InputTouchController input(1080);
    std::vector<PointerEvent> frame = {Down(1, {500, 500})};
    input.Step(frame, 1, NothingOnUI);
    EXPECT_EQ(input.FrameScrollDelta(), (Vec2{0, 0}));
    frame = {Move(1, {527, 500})};
    input.Step(frame, 1, NothingOnUI);
    EXPECT_FLOAT_EQ(input.FrameScrollDelta().x, 1.0f);
    frame = {Move(1, {527, 554})};  // down the screen: the map's y goes the other way
    input.Step(frame, 1, NothingOnUI);
    EXPECT_FLOAT_EQ(input.FrameScrollDelta().y, -2.0f);
    frame = {};
    input.Step(frame, 1, NothingOnUI);
    EXPECT_EQ(input.FrameScrollDelta(), (Vec2{0, 0}));

    // The second finger's first frame gives no zoom jump; 54 pixels apart then adds 0.1.
    frame = {Down(2, {300, 500})};
    input.Step(frame, 1, NothingOnUI);
    EXPECT_FLOAT_EQ(input.FramePinchDelta(), 0);
    frame = {Move(2, {300 - 27, 500}), Move(1, {527 + 27, 554})};
    input.Step(frame, 1, NothingOnUI);
    const float before = std::hypot(527.0f - 300, 54.0f);
    const float after = std::hypot(554.0f - 273, 54.0f);
    EXPECT_NEAR(input.FramePinchDelta(), (after - before) * 2 / 1080, 1e-5);
    EXPECT_EQ(input.FrameScrollDelta(), (Vec2{0, 0}));
    // One finger lifts: the other does not jump the map.
    frame = {Up(2, {273, 500})};
    input.Step(frame, 1, NothingOnUI);
    frame = {Move(1, {560, 554})};
    input.Step(frame, 1, NothingOnUI);
    EXPECT_NEAR(input.FrameScrollDelta().x, 6 * 40.0f / 1080, 1e-5);

    // The wheel pinches when no finger is down.
    frame = {Up(1, {560, 554})};
    input.Step(frame, 1, NothingOnUI);
    frame = {};
    input.Step(frame, 1.2f, NothingOnUI);
    EXPECT_NEAR(input.FramePinchDelta(), 0.2f * InputTouchController::WheelSensitivity, 1e-6);
}

TEST(InputTouchControllerTest, FingersOnTheUIAreNotTheMapsAndTapsArePublished) {
    InputTouchController input(540);
    std::vector<Vec2> taps;
    input.OnTapped.Add([&](Vec2 p) { taps.push_back(p); });
    auto onUI = [](Vec2 p) { return p.y > 700; };
    std::vector<PointerEvent> frame = {Down(1, {100, 800})};
    input.Step(frame, 1, onUI);
    frame = {Move(1, {200, 500})};
    input.Step(frame, 1, onUI);
    EXPECT_EQ(input.FrameScrollDelta(), (Vec2{0, 0}));
    EXPECT_EQ(input.ActiveTouches(), 0);
    frame = {Up(1, {200, 500})};
    input.Step(frame, 1, onUI);
    EXPECT_TRUE(taps.empty());

    frame = {Down(3, {100, 100}), Up(3, {102, 101})};
    input.Step(frame, 1, onUI);
    EXPECT_EQ(taps, (std::vector<Vec2>{{102, 101}}));
    // A drag is not a tap.
    frame = {Down(4, {100, 100}), Move(4, {160, 100}), Up(4, {160, 100})};
    input.Step(frame, 1, onUI);
    EXPECT_EQ(taps.size(), 1u);
}

// The camera over the stand-in map, driven through the pointer queue, with the screens loaded.
class MapCameraTest : public ScreensTesting::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        LoadUIScene();
        camera = main.camera;
    }
    void Inject(std::vector<PointerEvent> events) {
        for (const auto& e : events) display.PointerInput().Inject(e);
        driver.Frame();
    }
    UI::CameraController* camera = nullptr;
};

TEST_F(MapCameraTest, ZoomedOutAFingerPansAlongTheWideMapAndAPinchOrTheWheelZooms) {
    // Zoomed out a 540x960 view is 52 units high and 29.25 wide of the 96 x 54 picture.
    const float pointsPerUnit = 960 / 52.0f;
    Inject({Down(1, {270, 400})});
    Inject({Move(1, {370, 400})});
    // The map stays under the finger.
    EXPECT_NEAR(camera->Position().x, -100 / pointsPerUnit, 1e-3);
    EXPECT_FLOAT_EQ(camera->Position().y, 0);
    for (int i = 0; i < 20; ++i) Inject({Move(1, {370.0f + 100 * static_cast<float>(i + 1), 400})});
    EXPECT_NEAR(camera->Position().x, -(48 - 26 * 540 / 960.0f), 1e-3);
    // Up and down there is one unit to spare.
    Inject({Move(1, {2370, 1400})});
    EXPECT_NEAR(camera->Position().y, 1, 1e-4);
    Inject({Up(1, {2370, 1400})});
    camera->SetPosition({0, 0});

    display.PointerInput().InjectPinch({270, 400}, 1.5f);
    driver.Frame();
    EXPECT_NEAR(camera->ZoomQuotient(), 0.25f, 1e-5);
    EXPECT_NEAR(camera->OrthographicSize(), 26 - 16 * 0.25f, 1e-4);
    EXPECT_NEAR(main.camera->camera->OrthographicSize(), camera->OrthographicSize(), 1e-4);
    EXPECT_NEAR(camera->TiltDegrees(), 7.5f, 1e-4);
    for (int i = 0; i < 10; ++i) {
        display.PointerInput().InjectPinch({270, 400}, 2.0f);
        driver.Frame();
    }
    EXPECT_FLOAT_EQ(camera->ZoomQuotient(), 1.0f);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 10.0f);
}

TEST_F(MapCameraTest, ZoomedInAFingerPansWithinTheBounds) {
    camera->SetZoomQuotient(1);
    Inject({Down(1, {270, 400})});
    // 48 points right: one map unit zoomed in (20 units over 960 points); the camera goes the
    // other way.
    Inject({Move(1, {318, 400})});
    EXPECT_NEAR(camera->Position().x, -1.0f, 1e-4);
    EXPECT_NEAR(main.camera->camera->Position().x, -1.0f, 1e-4);
    for (int i = 0; i < 30; ++i) Inject({Move(1, {318.0f + 100 * static_cast<float>(i + 1), 400})});
    EXPECT_FLOAT_EQ(camera->Position().x, camera->minPos.x);
    // Down the screen: the map follows the finger, so the camera goes up the map.
    Inject({Move(1, {100, 400 + 1000})});
    EXPECT_FLOAT_EQ(camera->Position().y, camera->maxPos.y);
    Inject({Up(1, {100, 1400})});
}

TEST_F(MapCameraTest, TouchesTheUITakesNeverMoveTheMapAndLeavingTheMapZoomsOut) {
    camera->SetZoomQuotient(1);
    // A drag that starts on a navigation button belongs to the UI.
    Inject({Down(1, {75, 790})});
    Inject({Move(1, {175, 600})});
    Inject({Up(1, {175, 600})});
    EXPECT_EQ(camera->Position(), (Vec2{0, 0}));

    ASSERT_TRUE(Tap("ButtonPlayer"));
    EXPECT_FLOAT_EQ(camera->ZoomQuotient(), 0.0f);
    EXPECT_FLOAT_EQ(camera->TiltDegrees(), 0.0f);
    display.PointerInput().InjectPinch({270, 400}, 2.0f);
    driver.Frame();
    EXPECT_FLOAT_EQ(camera->ZoomQuotient(), 0.0f);
}

TEST_F(MapCameraTest, TapsOnTheMapArePublishedWithTheirMapPoint) {
    std::vector<UmbrakInput::TapInfo> taps;
    main.input->OnTapped.Add([&](const UmbrakInput::TapInfo& t) { taps.push_back(t); });
    camera->SetZoomQuotient(1);
    camera->SetPosition({3, 4});
    driver.Frame();
    Inject({Down(1, {270, 480}), Up(1, {270, 480})});
    ASSERT_EQ(taps.size(), 1u);
    // The centre of the screen is the camera's position.
    const Vec2 at = taps[0].GetWorldPos(*main.camera->camera);
    EXPECT_NEAR(at.x, 3, 1e-3);
    EXPECT_NEAR(at.y, 4, 1e-3);
    // A tap on a button is the UI's, not the map's.
    Inject({Down(1, {75, 790}), Up(1, {75, 790})});
    EXPECT_EQ(taps.size(), 1u);
}

TEST_F(MapCameraTest, WideScreensStillSeeTheMapEdgeToEdge) {
    EXPECT_FLOAT_EQ(camera->CameraSize({540, 960}), camera->OrthographicSize());
    // 3:4: smaller, so the world picture fills 720 points.
    const float size = camera->CameraSize({720, 960});
    const float pointsPerUnit = 960 / (2 * size);
    EXPECT_GE(UI::MapArt::WorldRect.w * pointsPerUnit, 720 - 0.01f);
}

}  // namespace

namespace {

class CameraShakeTest : public ScreensTesting::ScreensFixture {};

TEST_F(CameraShakeTest, ShakesWithinItsAmountAndReturnsToRest) {
    auto& shake = *main.shake;
    const Vec2 rest = shake.RestPosition();
    const float limit = shake.shakeAmount * main.camera->camera->PointsPerUnit() + 1e-3f;
    shake.Shake(0.5f);
    bool moved = false;
    for (int i = 0; i < 10; ++i) {
        driver.Frame();
        const Vec2 at = shake.camTransform->PositionOffset();
        const Vec2 d = at - rest;
        EXPECT_LE(std::hypot(d.x, d.y), limit);
        moved = moved || !(at == rest);
    }
    EXPECT_TRUE(moved);
    driver.RunFor(0.5);
    EXPECT_EQ(shake.camTransform->PositionOffset(), rest);
    EXPECT_FLOAT_EQ(shake.shakeDuration, 0);
}

}  // namespace
