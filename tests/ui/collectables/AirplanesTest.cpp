// The airplanes over the map on the screens' headless scenes (no game data: the manager's own
// defaults, set per test): the waves' timing, the map-only flight, taps on the airplane where
// it is drawn, its touch target, the end of a wave and the prize it asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/OrthographicCamera.h"
#include "engine/ui/RectTransform.h"
#include "tests/ui/ScreensFixture.h"
#include "ui/collectables/Airplane.h"
#include "ui/collectables/AirplaneExplosion.h"
#include "ui/collectables/AirplanesManager.h"
#include "ui/collectables/MoveGameobject.h"
#include "ui/map/InputManager.h"
#include "ui/screens/UIStyle.h"

namespace {

using Engine::UI::Vec2;

float Distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

class AirplanesTest : public ScreensTesting::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        manager = app.Scenes().FindObjectOfType<UI::AirplanesManager>();
        ASSERT_NE(manager, nullptr);
        manager->SetRandomSeed(7);
    }

    // The waves start when the map first shows, with the values set by then.
    void Configure(int planes, float between, float pause) {
        manager->airplanesPerTurn = planes;
        manager->delayBetweenAirplanes = between;
        manager->delayBetweenTurns = pause;
    }

    // A finger's press and release at a screen point, delivered with the next frame.
    void TapAt(Vec2 point) {
        auto& pointer = display.PointerInput();
        pointer.Inject({Engine::UI::PointerEvent::Kind::Down, 1, point});
        pointer.Inject({Engine::UI::PointerEvent::Kind::Up, 1, point});
        driver.Frame(1.0 / 30.0);
    }

    // Airplanes in the air (landed and parked ones are hidden) and all there are.
    int AirplanesFlying() {
        std::vector<UI::Airplane*> all;
        app.Scenes().FindObjectsOfType<UI::Airplane>(all, true);
        return static_cast<int>(std::count_if(all.begin(), all.end(), [](UI::Airplane* a) { return a->IsFlying(); }));
    }
    int AirplanesMade() {
        std::vector<UI::Airplane*> all;
        app.Scenes().FindObjectsOfType<UI::Airplane>(all, true);
        return static_cast<int>(all.size());
    }

    UI::AirplanesManager* manager = nullptr;
};

TEST_F(AirplanesTest, WavesLaunchTheirAirplanesSpacedAsConfiguredAndPauseBetween) {
    Configure(3, 2, 5);
    EXPECT_FALSE(manager->Running()) << "no waves before the map shows";
    LoadUIScene();
    ASSERT_TRUE(manager->Running());

    // The map time of each launch and of each wave's start, over two waves.
    std::vector<double> launches;
    std::vector<double> waveStarts{0};
    double elapsed = manager->WaveTime();
    int launched = manager->Launched();
    for (int i = 0; i < launched; ++i) launches.push_back(i * 2.0);
    int waves = manager->WavesStarted();
    bool checkTakenAway = false;
    while (waves < 3) {
        driver.Frame(1.0 / 30.0);
        elapsed += 1.0 / 30.0;
        if (checkTakenAway) {
            // The last wave's airplanes went with it; the new wave flies the same objects.
            EXPECT_EQ(AirplanesFlying(), manager->Launched());
            EXPECT_EQ(AirplanesMade(), 3);
            checkTakenAway = false;
        }
        if (manager->WavesStarted() != waves) {
            waves = manager->WavesStarted();
            waveStarts.push_back(elapsed);
            launched = 0;
            checkTakenAway = true;
        }
        for (; launched < manager->Launched(); ++launched) launches.push_back(elapsed);
        ASSERT_LT(elapsed, 60);
    }
    // Launch, 2 s, launch, 2 s, launch, 2 s, then the 5 s pause: a wave every 11 s.
    const double frame = 1.0 / 30.0 + 1e-6;
    ASSERT_EQ(waveStarts.size(), 3u);
    EXPECT_NEAR(waveStarts[1], 11, frame);
    EXPECT_NEAR(waveStarts[2], 22, frame);
    ASSERT_GE(launches.size(), 7u);
    const double expected[] = {0, 2, 4, 11, 13, 15, 22};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_NEAR(launches[i], expected[i], frame) << "launch " << i;
    EXPECT_EQ(manager->PrizesRequested(), 0) << "nothing was shot down";
}

TEST_F(AirplanesTest, AirplanesFlyOnlyWhileTheMapIsTheScreenShownAndNoPopupCoversIt) {
    Configure(2, 1, 30);
    LoadUIScene();
    driver.RunFor(1.5);
    ASSERT_EQ(manager->Launched(), 2);
    UI::Airplane* first = manager->flyingAirplanes.front();
    ASSERT_TRUE(Tap("ButtonStore"));
    const double waveTime = manager->WaveTime();
    const Vec2 at = first->mover->position;
    driver.RunFor(3);
    EXPECT_FALSE(manager->sky->ActiveSelf());
    EXPECT_DOUBLE_EQ(manager->WaveTime(), waveTime);
    EXPECT_EQ(first->mover->position.x, at.x);
    EXPECT_EQ(first->mover->position.y, at.y);

    ASSERT_TRUE(Tap("HomeButton"));
    EXPECT_TRUE(manager->sky->ActiveSelf());
    EXPECT_GT(manager->WaveTime(), waveTime);
    EXPECT_GT(Distance(first->mover->position, at), 0.5f);

    // A popup over the map holds them too.
    main.messages->DisplayMessage("screen_comingSoon", true);
    driver.Frame(1.0 / 30.0);
    const double covered = manager->WaveTime();
    driver.RunFor(1);
    EXPECT_FALSE(manager->sky->ActiveSelf());
    EXPECT_DOUBLE_EQ(manager->WaveTime(), covered);
    main.messages->HideMessage();
    driver.RunFor(0.5);
    EXPECT_TRUE(manager->sky->ActiveSelf());
    EXPECT_GT(manager->WaveTime(), covered);
}

TEST_F(AirplanesTest, ATapShootsTheAirplaneDownWhereItIsDrawnAndTheMapSeesNoTap) {
    Configure(1, 1, 60);
    int mapTaps = 0;
    main.input->OnTapped.Add([&](const UmbrakInput::TapInfo&) { ++mapTaps; });
    LoadUIScene();
    ASSERT_EQ(manager->flyingAirplanes.size(), 1u);
    UI::Airplane* airplane = manager->flyingAirplanes.front();
    // Across the open middle of the map (no screen control over it), far from landing.
    airplane->mover->position = {-6, 0};
    airplane->mover->targetPosition = {60, 0};
    airplane->mover->dirNormalized = {1, 0};
    driver.Frame(1.0 / 30.0);
    const Vec2 before = airplane->ScreenCenter();
    driver.RunFor(1.0);
    const Vec2 now = airplane->ScreenCenter();
    ASSERT_GT(Distance(before, now), UI::Style::TouchTarget) << "the airplane has moved on";

    // Where it was, nothing is hit: the tap is the map's.
    TapAt(before);
    EXPECT_EQ(manager->crashesPerTurn, 0);
    EXPECT_TRUE(airplane->IsFlying());
    EXPECT_EQ(mapTaps, 1);

    // Where it is drawn now (it moves on by a frame before the press arrives).
    TapAt(airplane->ScreenCenter());
    EXPECT_EQ(manager->crashesPerTurn, 1);
    EXPECT_FALSE(airplane->IsFlying());
    EXPECT_FALSE(airplane->AcceptsPointer());
    EXPECT_EQ(mapTaps, 1) << "the press was the airplane's";
    ASSERT_EQ(manager->currentExplosions.size(), 1u);
    UI::AirplaneExplosion* explosion = manager->currentExplosions.front();
    driver.Frame(1.0 / 30.0);
    EXPECT_EQ(device.CountOf("explosion"), 1);
    EXPECT_LT(Distance(explosion->ScreenPosition(), airplane->ScreenCenter()), 1.0f);
    // The only airplane of the wave is down: the wave's prize is asked for once.
    EXPECT_EQ(manager->PrizesRequested(), 1);
    EXPECT_EQ(manager->LastPrizeId(), "airplane_0_1");
}

TEST_F(AirplanesTest, TheTouchTargetIsNeverSmallerThanAFingerAndFollowsTheDrawnAirplane) {
    Configure(1, 1, 60);
    LoadUIScene();
    // A new airplane, still unfolding: a few points drawn, a finger's size to hit.
    ASSERT_TRUE(driver.RunUntil([&] { return manager->WavesStarted() == 2; }, 80));
    driver.Frame(1.0 / 30.0);
    UI::Airplane* airplane = manager->flyingAirplanes.front();
    const Engine::UI::Rect body = Engine::UI::RectOf(airplane->body->Object()).WorldRect();
    const Engine::UI::Rect touch = airplane->TouchRect();
    EXPECT_LT(body.w, UI::Style::TouchTarget);
    EXPECT_GE(touch.w, UI::Style::TouchTarget);
    EXPECT_GE(touch.h, UI::Style::TouchTarget);
    // Centred on the drawn airplane.
    EXPECT_NEAR(touch.x + touch.w / 2, body.x + body.w / 2, 0.5f);
    EXPECT_NEAR(touch.y + touch.h / 2, body.y + body.h / 2, 0.5f);
    EXPECT_NEAR(touch.x + touch.w / 2, airplane->ScreenCenter().x, 2.0f);
}

TEST_F(AirplanesTest, AWaveEndsWhenEveryAirplaneIsDownOrLandedAndAsksForThePrizeOfItsHits) {
    struct Case {
        int hits;
        int prizes;
        const char* prize;
    };
    const Case cases[] = {{0, 0, ""}, {2, 1, "airplane_0_2"}, {3, 1, "airplane_0_3"}};
    Configure(3, 0.5f, 40);
    LoadUIScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hits);
        const int wave = manager->WavesStarted();
        const int prizesBefore = manager->PrizesRequested();
        // The first ones shot down as they take off.
        for (int i = 0; i < c.hits; ++i) {
            ASSERT_TRUE(driver.RunUntil([&] { return manager->Launched() > i; }, 5));
            manager->flyingAirplanes.back()->InvokeOnUserTap();
        }
        ASSERT_TRUE(driver.RunUntil([&] { return manager->Launched() == 3; }, 5));
        // A second tap on a fallen airplane counts nothing.
        if (c.hits > 0) manager->flyingAirplanes.front()->InvokeOnUserTap();
        EXPECT_EQ(manager->crashesPerTurn, c.hits);
        EXPECT_EQ(static_cast<int>(manager->currentExplosions.size()), c.hits);
        ASSERT_TRUE(driver.RunUntil(
            [&] {
                for (UI::Airplane* a : manager->flyingAirplanes)
                    if (a->IsFlying()) return false;
                return true;
            },
            30));
        EXPECT_EQ(manager->PrizesRequested() - prizesBefore, c.prizes);
        if (c.prizes > 0) {
            EXPECT_EQ(manager->LastPrizeId(), c.prize);
        }
        for (UI::AirplaneExplosion* e : manager->currentExplosions) EXPECT_TRUE(e->Emitting());
        driver.RunFor(UI::AirplaneExplosion::StopDelaySeconds + 0.1);
        for (UI::AirplaneExplosion* e : manager->currentExplosions) EXPECT_EQ(e->Emitting(), c.prizes == 0);
        ASSERT_TRUE(driver.RunUntil([&] { return manager->WavesStarted() == wave + 1; }, 60));
    }
}

TEST_F(AirplanesTest, LandingSpotsNeverRepeatOneAfterTheOther) {
    const std::vector<std::vector<Vec2>> layouts = {{{0, 0}, {10, 0}}, manager->landingPositions};
    for (const auto& spots : layouts) {
        for (std::uint32_t seed : {1u, 2u, 99u}) {
            manager->landingPositions = spots;
            manager->SetRandomSeed(seed);
            manager->randomPositionIndex = 0;
            std::set<std::pair<float, float>> seen;
            Vec2 last = manager->GetRandomPosition();
            for (int i = 0; i < 400; ++i) {
                const Vec2 next = manager->GetRandomPosition();
                ASSERT_FALSE(next.x == last.x && next.y == last.y) << "pick " << i << ", seed " << seed;
                seen.insert({next.x, next.y});
                last = next;
            }
            EXPECT_EQ(seen.size(), spots.size()) << "every spot is used";
        }
    }
}

// The flight: MoveGameobject on its own object, stepped by hand.
TEST_F(AirplanesTest, TheFlightUnfoldsMovesFoldsAndLands) {
    struct Case {
        const char* what;
        Vec2 from, to;
        int maxFrames;
        bool grows;
    };
    const Case cases[] = {
        {"starts within the landing distance", {0, 0}, {2, 0}, 1, false},
        {"crosses the map", {-20, 0}, {20, 0}, 400, true},
        {"diagonal", {-10, -10}, {10, 10}, 400, true},
    };
    Engine::Scene* scene = app.Scenes().FindLoadedScene("Main");
    ASSERT_NE(scene, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::GameObject& object = scene->CreateObject("Flight");
        auto& mover = object.AddComponent<UI::MoveGameobject>();
        mover.speed = 4;
        mover.position = c.from;
        mover.targetPosition = c.to;
        int landings = 0;
        mover.OnAirplaneLanded.Add([&] { ++landings; });
        float largest = 0;
        int frames = 0;
        while (!mover.Landed() && frames < c.maxFrames) {
            mover.Step(1.0f / 30.0f);
            largest = std::max(largest, mover.scale.x);
            ++frames;
        }
        EXPECT_TRUE(mover.Landed());
        EXPECT_EQ(landings, 1);
        EXPECT_FALSE(object.ActiveSelf());
        EXPECT_FALSE(mover.Enabled());
        EXPECT_EQ(largest > 0, c.grows);
        if (c.grows) {
            EXPECT_FLOAT_EQ(largest, 1.0f);
            EXPECT_LE(Distance(mover.position, c.to), UI::MoveGameobject::LandingDistance);
            // Turned along its path.
            EXPECT_NEAR(mover.rotationDegrees, std::atan2(c.to.y - c.from.y, c.to.x - c.from.x) * 57.29578f, 0.01f);
        }
        Engine::Destroy(object);
        driver.Frame();
    }
}

TEST(AirplaneExplosionTest, PrizeParticlesByRarity) {
    const std::pair<int, int> cases[] = {{0, 3}, {1, 5}, {2, 10}, {3, 15}, {4, -1}, {-1, -1}};
    for (const auto& [rarity, count] : cases) EXPECT_EQ(UI::AirplaneExplosion::ParticleCount(rarity), count) << rarity;
}

}  // namespace
