/*
 * Checks the particle pool, the orthographic camera and the camera view headlessly, by comparing
 * positions and draw calls with values worked out by hand. The particle tests share one emitter
 * built by the fixture; they run frames of simulated time and then read the live count or the
 * recorder's sprite calls. The camera tests need no display, because they set the viewport
 * themselves and call the conversions directly. The last test joins the two sides: widgets placed
 * in world units must come out of the recorder in screen points.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/ui/CameraView.h"
#include "engine/ui/Image.h"
#include "engine/ui/OrthographicCamera.h"
#include "engine/ui/ParticleSystem.h"
#include "tests/engine/AllocationCounter.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine::UI;

namespace EngineTest {
namespace {

class ParticleTest : public UiTest {
protected:
    void SetUp() override {
        Build([this](Engine::GameObject& root) {
            Engine::GameObject& o = CreateUIObject(root, "RewardBurst");
            RectOf(o).PlaceTopLeft({250, 450}, {40, 40});  // centre (270, 470)
            particles = &o.AddComponent<ParticleSystem>();
            // Eight slots is deliberately fewer than two bursts of five, so the pool limit is
            // reached in the first test.
            particles->SetCapacity(8);
            particles->SetSeed(7);
            particles->SetSprite("coin");
            auto& s = particles->Configure();
            // The time windows in the tests follow from this range: nothing expires before 0.5 s
            // and nothing outlives 1.0 s.
            s.lifetime = {0.5f, 1.0f};
            s.speed = {200, 300};
        });
    }
    ParticleSystem* particles = nullptr;
};

TEST_F(ParticleTest, APoolOfFixedCapacityDropsWhatDoesNotFitAndEmptiesWithAge) {
    particles->Emit(5);
    particles->Emit(5);
    // The first burst takes 5 slots, the second gets the remaining 3 and its other 2 are dropped.
    EXPECT_EQ(particles->AliveCount(), 8u);
    driver.Frame();
    int sprites = 0;
    for (const auto& c : display.Recorder().Calls())
        if (c.kind == Engine::HeadlessRenderer::Call::Kind::Sprite) ++sprites;
    EXPECT_EQ(sprites, 8);
    // 1.1 s exceeds the longest lifetime of 1.0 s, so the pool must be empty whatever lifetimes
    // were drawn.
    driver.RunFor(1.1);
    EXPECT_EQ(particles->AliveCount(), 0u);
    particles->Configure().rate = 10;
    particles->Play();
    driver.RunFor(0.5, 0.05);
    // A rate of 10 over 0.5 s gives 5 particles. One fewer is accepted, because the last may not
    // be due yet after rounding and the first may just have reached the shortest lifetime.
    EXPECT_GE(particles->AliveCount(), 4u);
    EXPECT_LE(particles->AliveCount(), 5u);
}

TEST_F(ParticleTest, AttractedParticlesLandOnTheTargetOnePerArrival) {
    int arrived = 0;
    particles->OnParticleArrived.Add([&arrived] { ++arrived; });
    particles->AttractTo(Vec2{500, 40});
    particles->Emit(6);
    driver.Frame();
    // Still near the burst early on, each one a sprite drawn away from the target.
    for (const auto& c : display.Recorder().Calls()) {
        if (c.kind == Engine::HeadlessRenderer::Call::Kind::Sprite) {
            // Screen y grows downwards. The burst is centred at y 470 and the target is at 40,
            // while one frame at the top speed of 300 covers about 10 points.
            EXPECT_GT(c.rect.Center().y, 300);
        }
    }
    // With the frame above this makes about 0.48 s, just short of the shortest lifetime. The next
    // 0.6 s passes the longest one, so all six must have landed by then.
    driver.RunFor(0.45);
    EXPECT_EQ(arrived, 0);
    driver.RunFor(0.6);
    EXPECT_EQ(arrived, 6);
    EXPECT_EQ(particles->AliveCount(), 0u);
}

TEST_F(ParticleTest, SteadyEmissionAllocatesNothing) {
    particles->Configure().rate = 30;
    particles->Play();
    // The first second is a warm-up, so one-time buffer growth is not counted. At 30 per second
    // with lifetimes of at least 0.5 s, demand also exceeds the 8 slots, so a full pool is part of
    // what is measured.
    driver.RunFor(1.0);
    CountAllocations(true);
    driver.RunFor(1.0);
    CountAllocations(false);
    EXPECT_EQ(Allocations(), 0);
    EXPECT_GT(particles->AliveCount(), 0u);
}

TEST(OrthographicCameraTest, ConvertsBothWaysAndZoomsAboutAPoint) {
    Engine::Application app;
    Engine::Scene& scene = app.Scenes().PersistentScene();
    OrthographicCamera& cam = scene.CreateObject("Camera").AddComponent<OrthographicCamera>();
    cam.SetViewport({0, 0, 540, 960});
    // The size is half the visible height: 960 / (2 * 240) = 2 points per unit.
    cam.SetOrthographicSize(240);  // 2 points per unit
    cam.SetPosition({100, 50});
    EXPECT_FLOAT_EQ(cam.PointsPerUnit(), 2);
    EXPECT_EQ(cam.ScreenToWorld({270, 480}), (Vec2{100, 50}));
    // The viewport centre (270, 480) shows the camera position, so the corner is 100 - 270 / 2 =
    // -35 and 50 - 480 / 2 = -190.
    EXPECT_EQ(cam.ScreenToWorld({0, 0}), (Vec2{-35, -190}));
    EXPECT_EQ(cam.WorldToScreen(Vec2{110, 60}), (Vec2{290, 500}));
    const Vec2 round = cam.ScreenToWorld(cam.WorldToScreen(Vec2{12.5f, -7}));
    EXPECT_NEAR(round.x, 12.5f, 1e-4);
    EXPECT_NEAR(round.y, -7, 1e-4);

    const Vec2 under = cam.ScreenToWorld({100, 200});
    // Zooming by 2 halves the size from 240 to 120. The anchor is off centre, so the camera has to
    // move as well to keep world point (15, -90) under it.
    cam.ZoomBy(2, {100, 200});
    EXPECT_FLOAT_EQ(cam.OrthographicSize(), 120);
    const Vec2 still = cam.ScreenToWorld({100, 200});
    EXPECT_NEAR(still.x, under.x, 1e-3);
    EXPECT_NEAR(still.y, under.y, 1e-3);

    cam.SetSizeLimits(100, 300);
    // 120 / 4 would be 30, which the lower limit raises to 100; the zoom out below asks for 10000
    // and gets 300. The setter obeys the same limits.
    cam.ZoomBy(4, {270, 480});
    EXPECT_FLOAT_EQ(cam.OrthographicSize(), 100);
    cam.ZoomBy(0.01f, {270, 480});
    EXPECT_FLOAT_EQ(cam.OrthographicSize(), 300);
    cam.SetOrthographicSize(1000);
    EXPECT_FLOAT_EQ(cam.OrthographicSize(), 300);

    cam.Pan({20, -40});  // finger right and up: the world follows it
    const Vec2 p = cam.Position();
    cam.Pan({-20, 40});
    // At size 300 the view is 600 units over 960 points, 0.625 units per point, so 20 points move
    // the camera 12.5 units, against the finger.
    EXPECT_NEAR(cam.Position().x, p.x + 20 * (2 * 300 / 960.0f), 1e-3);
}

TEST(OrthographicCameraTest, BoundsKeepTheViewInsideTheWorld) {
    Engine::Application app;
    OrthographicCamera& cam = app.Scenes().PersistentScene().CreateObject("Camera").AddComponent<OrthographicCamera>();
    cam.SetViewport({0, 0, 540, 960});
    cam.SetOrthographicSize(240);  // sees 270 x 480 world units
    cam.SetBounds({0, 0, 2000, 1000});
    // The position is clamped by half the view, here to (135, 240), so that the visible rectangle
    // starts at the corner of the bounds. At the far end it starts at 2000 - 270 = 1730 and 1000 -
    // 480 = 520.
    cam.SetPosition({-500, -500});
    EXPECT_EQ(cam.VisibleWorld(), (Rect{0, 0, 270, 480}));
    cam.SetPosition({5000, 5000});
    EXPECT_EQ(cam.VisibleWorld(), (Rect{1730, 520, 270, 480}));
    // Zooming out beyond the bounds stops where the world fills the view.
    cam.ZoomBy(0.1f, {270, 480});
    // 240 / 0.1 would be 2400, but a world 1000 high allows a half height of 500. The width is no
    // obstacle: 562.5 of 2000 units.
    EXPECT_FLOAT_EQ(cam.OrthographicSize(), 500);
    EXPECT_NEAR(cam.VisibleWorld().y, 0, 1e-3);
    EXPECT_NEAR(cam.VisibleWorld().Bottom(), 1000, 1e-3);
    // A world narrower than the view is centred.
    cam.SetBounds({0, 0, 100, 1000});
    EXPECT_FLOAT_EQ(cam.Position().x, 50);
}

TEST_F(UiTest, CameraViewDrawsTheWorldImagesItSeesThroughTheCamera) {
    CameraView* view = nullptr;
    Build([&](Engine::GameObject& root) {
        Engine::GameObject& map = CreateUIObject(root, "Map");
        view = &map.AddComponent<CameraView>();
        Engine::GameObject& land = CreateUIObject(map, "Land");
        RectOf(land).PlaceTopLeft({0, 0}, {800, 400});
        land.AddComponent<Image>().SetSprite("map_land");
        Engine::GameObject& gate = CreateUIObject(land, "Gate");
        // Placed relative to Land, which sits at the world origin, so the gate's world position is
        // also (100, 50).
        RectOf(gate).PlaceTopLeft({100, 50}, {20, 20});
        gate.AddComponent<Image>().SetSprite("gate_ring");
        Engine::GameObject& far = CreateUIObject(map, "FarTown");
        RectOf(far).PlaceTopLeft({5000, 5000}, {10, 10});
        far.AddComponent<Image>().SetSprite("town");
    });
    view->Camera().SetOrthographicSize(240);
    view->Camera().SetPosition({100, 50});
    // Build has already drawn a frame with the camera's initial settings; this one records the
    // view after the changes.
    driver.Frame();
    std::vector<std::string> sprites;
    Rect gateRect;
    for (const auto& c : display.Recorder().Calls())
        if (c.kind == Engine::HeadlessRenderer::Call::Kind::Sprite) {
            sprites.push_back(display.Recorder().SpriteName(c.sprite.sprite));
            if (sprites.back() == "gate_ring") gateRect = c.rect;
        }
    // The camera sees x from -35 to 235 and y from -190 to 290, so FarTown at 5000 produces no
    // call. The parent is drawn before its child.
    EXPECT_EQ(sprites, (std::vector<std::string>{"map_land", "gate_ring"}));
    // World (100, 50) is the screen centre, 2 points per unit.
    EXPECT_EQ(gateRect, (Rect{270, 480, 40, 40}));
    // The world rectangle stays in units, 20 wide, where the drawn one is 40 points.
    EXPECT_EQ(view->WorldRectOf(*view->Object().FindChild("Land")->FindChild("Gate")), (Rect{100, 50, 20, 20}));
}

}  // namespace
}  // namespace EngineTest
