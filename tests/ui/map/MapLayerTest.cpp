// The map layer in the screens' main scene, drawn on the headless display: the world picture's
// tiles cover the view, a gate's cells draw where the camera sees them, and a drag moves what is
// drawn in the frame it arrives.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/OrthographicCamera.h"
#include "gameplay/gates/GoH.h"
#include "tests/gameplay/support/TestWorld.h"
#include "tests/ui/ScreensFixture.h"
#include "ui/map/CameraController.h"
#include "ui/map/MapArt.h"
#include "ui/map/MapGrid.h"
#include "ui/map/MapLayer.h"

namespace {

using TestSupport::ClockScope;
using TestSupport::TestWorld;
using Call = Engine::HeadlessRenderer::Call;
using Engine::UI::PointerEvent;
using Engine::UI::Rect;
using Engine::UI::Vec2;

class MapLayerTest : public ScreensTesting::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        LoadUIScene();
        TestContent::GateSpec gate;
        gate.zones = {"town"};
        // Columns 30-32, rows 10-12: in view of the zoomed-out camera.
        world = std::make_unique<TestWorld>(TestContent::MakeMeta(
            {TestContent::MakeDemon({})}, {TestContent::MakeZone("town", 1000, 0, 0, "AD10:AF12")},
            {TestContent::MakeGate(gate)}));
    }
    void TearDown() override {
        // The grid lets go of the gate before the world goes.
        main.grid->Clear();
        world.reset();
        ScreensFixture::TearDown();
    }

    // This frame's sprite draws named `prefix`...
    std::vector<Call> Sprites(std::string_view prefix) {
        std::vector<Call> out;
        for (const Call& call : display.Recorder().Calls())
            if (call.kind == Call::Kind::Sprite &&
                display.Recorder().SpriteName(call.sprite.sprite).rfind(prefix, 0) == 0)
                out.push_back(call);
        return out;
    }

    ClockScope clock;
    std::unique_ptr<TestWorld> world;
};

TEST_F(MapLayerTest, TheTilesCoverTheViewAndAGatesCellsDrawWithTheirBorders) {
    driver.Frame();
    const auto tiles = Sprites("map_world_");
    ASSERT_FALSE(tiles.empty());
    EXPECT_EQ(static_cast<int>(tiles.size()), main.mapLayer->LastCounts().tiles);
    // Every corner and the middle of the screen lie on a tile.
    for (const Vec2 p : {Vec2{1, 1}, Vec2{539, 1}, Vec2{1, 959}, Vec2{539, 959}, Vec2{270, 480}}) {
        bool covered = false;
        for (const Call& t : tiles) covered = covered || t.sprite.dest.Contains(p);
        EXPECT_TRUE(covered) << p.x << "," << p.y;
    }
    EXPECT_TRUE(Sprites("map_cell").empty());

    main.grid->InstantiateMapZones(world->Gate(1));
    driver.RunFor(1.1);
    EXPECT_EQ(Sprites("map_cell").size(), 9u);
    EXPECT_EQ(main.mapLayer->LastCounts().borders, 8) << "the middle cell has no border";
    // Common gate: its bands are the common colour, the outer edge solid.
    int solidBands = 0;
    for (const Call& call : display.Recorder().Calls())
        solidBands += call.kind == Call::Kind::FillRect && call.color == main.grid->colorSpriteData.commonColor ? 1 : 0;
    EXPECT_EQ(solidBands, 12) << "two sides at each corner, one in the middle of each edge";
    // Cell (31, 11) is drawn on its square of the map.
    const Rect expected = main.camera->camera->WorldToScreen(UI::MapCoordinates::CellRect(31, 11));
    bool found = false;
    for (const Call& c : Sprites("map_cell")) found = found || c.sprite.dest == expected;
    EXPECT_TRUE(found);
    // Every map sprite is drawn before (under) the screens' own widgets.
    const auto& calls = display.Recorder().Calls();
    std::size_t lastMap = 0, firstText = calls.size();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].kind == Call::Kind::Sprite && display.Recorder().SpriteName(calls[i].sprite.sprite).rfind("map_", 0) == 0)
            lastMap = i;
        if (calls[i].kind == Call::Kind::Text && firstText == calls.size()) firstText = i;
    }
    EXPECT_LT(lastMap, firstText);
}

TEST_F(MapLayerTest, ZonesAppearingAndGoingPlayTheirSoundsOnTheEffectsChannel) {
    auto played = [this](const std::string& sound) {
        const auto started = device.Started();
        return std::count(started.begin(), started.end(), sound);
    };
    main.grid->InstantiateMapZones(world->Gate(1));
    driver.Frame();
    EXPECT_EQ(played("whoosh"), 1);
    EXPECT_EQ(played("explosion"), 0);
    driver.RunFor(1.1);
    world->Gate(1).RaiseOnDestroyingGoHButton();
    driver.Frame();
    EXPECT_EQ(played("explosion"), 1);
    // The home screen is shown: the cells fade and go within delay + hide (5 + 1 s).
    driver.RunFor(6.5);
    EXPECT_TRUE(main.grid->AllCells().empty());
    EXPECT_EQ(main.mapLayer->LastCounts().cells, 0);
}

TEST_F(MapLayerTest, ADragMovesTheDrawnMapInTheFrameItArrives) {
    main.camera->SetZoomQuotient(1);
    driver.Frame();
    auto firstTile = [this] {
        const auto tiles = Sprites("map_world_");
        return tiles.empty() ? Rect{} : tiles.front().sprite.dest;
    };
    display.PointerInput().Inject({PointerEvent::Kind::Down, 1, {270, 500}});
    driver.Frame();
    const Rect before = firstTile();
    display.PointerInput().Inject({PointerEvent::Kind::Move, 1, {297, 500}});
    driver.Frame();
    const Rect after = firstTile();
    // The drawn map moves as far as the finger did, in that frame.
    EXPECT_NEAR(after.x - before.x, 27, 0.01f);
    display.PointerInput().Inject({PointerEvent::Kind::Up, 1, {297, 500}});
    driver.Frame();
}

TEST_F(MapLayerTest, TheCameraStaysOnTheWorldPictureAtEveryZoom) {
    // Pushed to a corner at each zoom, the view never leaves the picture.
    for (const float zoom : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        SCOPED_TRACE(zoom);
        main.camera->SetZoomQuotient(zoom);
        main.camera->SetPosition({-1000, 1000});
        driver.Frame();
        driver.Frame();
        const Rect seen = main.camera->camera->VisibleWorld();
        const Rect map = UI::MapArt::WorldRect;
        EXPECT_GE(seen.x, map.x - 1e-3f);
        EXPECT_GE(seen.y, map.y - 1e-3f);
        EXPECT_LE(seen.Right(), map.Right() + 1e-3f);
        EXPECT_LE(seen.Bottom(), map.Bottom() + 1e-3f);
        EXPECT_EQ(Sprites("map_world_").size(), static_cast<std::size_t>(main.mapLayer->LastCounts().tiles));
    }
}

}  // namespace
