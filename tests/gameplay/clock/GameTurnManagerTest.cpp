/*
 * Drives the turn clock through start-up, replay of missed turns, live play, pauses and scene
 * reloads, with simulated time from a headless driver. The ClockTest fixture boots a scene holding
 * the clock and two test collaborators, then records each phase and event the clock raises.
 * Raising the data source's ready event starts the clock: it replays turns since the last save at
 * once, then goes live on a later frame. The clock keeps its state and events at class level, so
 * they outlive a scene and even an Application, and the fixture resets them for each fresh start.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/CaptureLogger.h"
#include "engine/core/Injector.h"
#include "engine/core/Time.h"
#include "engine/core/WaspContainer.h"
#include "engine/headless/HeadlessDriver.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/clock/IGameDataSource.h"
#include "gameplay/clock/IStackableMessages.h"

namespace {

using Gameplay::GameClockStates;
using Gameplay::GameTurnManager;
using Utility::DateTime;
using Utility::TimeSpan;

// Stands in for the data manager, which lives in a higher layer: the clock sees only this
// interface.
class TestGameData : public Engine::Component, public Gameplay::IGameDataSource {
public:
    DateTime startingDate;
    // MinValue stands for a player without a save; the clock then replays no more than its cap.
    DateTime lastSave = DateTime::MinValue();
    Utility::Event<>& ObjectsReady() override { return objectsReady; }
    DateTime StartingDate() const override { return startingDate; }
    DateTime LastSaveTime() const override { return lastSave; }
    // This is the trigger for start-up, so both dates must be set before it is raised.
    void RaiseObjectsReady() { objectsReady.Raise(); }

private:
    Utility::Event<> objectsReady;
};

// Keeps the predicate next to the text, so that a test can ask later whether the message would
// still be on screen.
class TestMessages : public Engine::Component, public Gameplay::IStackableMessages {
public:
    struct Message {
        std::string text;
        std::function<bool()> isFinished;
    };
    std::vector<Message> messages;
    void AddStackableMessage(std::string message, std::function<bool()> isFinished) override {
        messages.push_back({std::move(message), std::move(isFinished)});
    }
};

// Binds the two interfaces to the test components, which NewProcess puts on the same object as
// this container. The clock gets them by injection and sees no concrete type.
class ClockContext : public Engine::WaspSceneContainer {
protected:
    void SetContainer() override {
        SetValue<Gameplay::IGameDataSource>(GetComponent<TestGameData>());
        SetValue<Gameplay::IStackableMessages>(GetComponent<TestMessages>());
    }
};

// Fixed to one calendar day, so that tests speak in times of day. Other days are reached by adding
// a TimeSpan.
DateTime At(int hour, int minute, int second, int millisecond = 0) {
    return DateTime(2024, 3, 10, hour, minute, second, millisecond);
}

// The scene always has one of each; a missing one ends the test program.
template <typename T>
T& Found(T* component) {
    // A reference cannot stand for a missing component, and an ASSERT cannot be used in a function
    // that returns a value. The failure is recorded first, so that the abort comes with a reason.
    if (component == nullptr) {
        ADD_FAILURE() << "component missing from the scene";
        std::abort();
    }
    return *component;
}

// Puts the class-level state back to what a newly started program would have. Without it,
// subscribers and dates of one test would leak into the next, and the lambdas would point to a
// destroyed fixture.
void ResetClockStatics() {
    GameTurnManager::ClearEvents();
    GameTurnManager::TurnDuration = GameTurnManager::DefaultTurnDuration;
    GameTurnManager::GameClockState = GameClockStates::stopped;
    GameTurnManager::StartingTime = GameTurnManager::RealStartingTime = GameTurnManager::LastTurnDate = DateTime();
    GameTurnManager::PlayedUntil = DateTime();
    GameTurnManager::Instance = nullptr;
}

// The game scene: a scene container with the two collaborators, the clock, and an injector.
// Frames are half a second long, so every whole and half second is a frame boundary.
struct ClockTest : ::testing::Test {
    // NewProcess sets it to 0 before booting, so 1 means the first load alone and 2 means that the
    // scene was reloaded.
    int sceneBuilds = 0;
    // Read while the scene is being built; a test that changes it has to call NewProcess again.
    int turnDuration = 60;
    Engine::ScopedLogCapture log;
    std::unique_ptr<Engine::Application> app;
    std::unique_ptr<Engine::HeadlessDriver> driver;

    std::vector<DateTime> turnDates;  // CurrentDate at each start phase
    std::vector<std::string> phases;
    std::vector<int> fastForwardSeconds;
    int fastForwardFinishes = 0;
    int pauses = 0;

    void SetUp() override { NewProcess(); }
    // The driver refers to the application, so it goes first. The statics are reset last, when no
    // clock is left that could write to them while being destroyed.
    void TearDown() override {
        driver.reset();
        app.reset();
        ResetClockStatics();
    }

    // A fresh start of the app: new engine clocks, the game scene loaded, observers subscribed.
    void NewProcess() {
        // Makes a second call within one test start from nothing. On the first call both pointers
        // are null and resetting them does nothing.
        TearDown();
        app = std::make_unique<Engine::Application>();
        driver = std::make_unique<Engine::HeadlessDriver>(*app, 0.5);
        app->Scenes().AddScene("game", [this](Engine::Scene& s) {
            ++sceneBuilds;
            auto& context = s.CreateObject("Context");
            context.AddComponent<ClockContext>();
            context.AddComponent<TestGameData>();
            context.AddComponent<TestMessages>();
            s.CreateObject("Clock").AddComponent<GameTurnManager>(turnDuration);
            s.CreateObject("Injector").AddComponent<Engine::InjectSceneOnAwake>();
        });
        sceneBuilds = 0;
        app->Boot(0);
        turnDates.clear();
        phases.clear();
        fastForwardSeconds.clear();
        fastForwardFinishes = 0;
        pauses = 0;
        // Has to follow the TearDown above, which clears the subscribers. It also comes after the
        // boot, so the records hold what happens from here on.
        Observe();
    }

    // The three phases write into one list, which makes their order visible. The date is taken
    // inside the start phase because CurrentDate shows the replayed turn's date during a replay
    // and moves back to real time afterwards.
    void Observe() {
        GameTurnManager::OnTurnStartPhase.Add([this] {
            turnDates.push_back(GameTurnManager::CurrentDate());
            phases.push_back("start");
        });
        GameTurnManager::OnTurnMainPhase.Add([this] { phases.push_back("main"); });
        GameTurnManager::OnTurnEndPhase.Add([this] { phases.push_back("end"); });
        GameTurnManager::OnFastForwardStart.Add([this](int s) { fastForwardSeconds.push_back(s); });
        GameTurnManager::OnFastForwardFinish.Add([this] { ++fastForwardFinishes; });
        GameTurnManager::OnPause.Add([this] { ++pauses; });
    }

    TestGameData& Data() { return Found(app->Scenes().FindObjectOfType<TestGameData>()); }
    TestMessages& Messages() { return Found(app->Scenes().FindObjectOfType<TestMessages>()); }
    GameTurnManager& Clock() { return Found(app->Scenes().FindObjectOfType<GameTurnManager>()); }

    // The data arrives after the app has run one second, when the server's clock reads
    // `serverNow`.
    void StartAt(DateTime serverNow, DateTime lastSave) {
        driver->RunFor(1.0);
        // The clock adds the time since start-up to this date, so that time is taken off here. For
        // a server time of 10:05:10 after one second of running, the value is 10:05:09.
        Data().startingDate = serverNow - TimeSpan::FromSeconds(Engine::Time::RealtimeSinceStartup());
        Data().lastSave = lastSave;
        Data().RaiseObjectsReady();
    }
    // Runs frames until the clock is live again (at most a few frames).
    void RunUntilRunning() {
        // A failed ASSERT leaves just this helper, not the test that called it; the test goes on
        // with the failure recorded.
        ASSERT_TRUE(driver->RunUntil([] { return GameTurnManager::GameClockState == GameClockStates::running; }, 5.0));
    }
    void RunUntilServerTime(DateTime when) {
        // Uses the real date and not CurrentDate, which may show a replayed turn. The target must
        // lie ahead, and on a frame boundary if the date is to be met exactly.
        driver->RunFor((when - GameTurnManager::RealCurrentDate()).TotalSeconds());
    }
    void ClearRecords() {
        turnDates.clear();
        phases.clear();
    }
};

// Class-level arithmetic.

TEST_F(ClockTest, SecondsUntilNextTurnCountsToTheNextBoundaryOfTheServerMinute) {
    struct Case {
        int turnDuration;
        DateTime now;
        float expected;
    };
    const Case cases[] = {
        {60, At(10, 0, 45, 250), 14.75f}, {60, At(10, 0, 0), 60.0f},       {60, At(10, 0, 59, 999), 0.001f},
        {30, At(10, 0, 45, 250), 14.75f}, {30, At(10, 0, 15, 500), 14.5f}, {1, At(10, 0, 7, 250), 0.75f},
    };
    for (const Case& c : cases) {
        GameTurnManager::TurnDuration = c.turnDuration;
        GameTurnManager::StartingTime = c.now - TimeSpan::FromSeconds(Engine::Time::RealtimeSinceStartup());
        EXPECT_NEAR(GameTurnManager::SecondsUntilNextTurn(), c.expected, 1e-5) << c.now.ToString();
    }
}

// A date equal to the present has already expired; a millisecond later it has not.
TEST_F(ClockTest, DateHasExpireAtOrBeforeCurrentDate) {
    driver->RunFor(12.5);
    // The 12.5 s have already run, so moving the starting time afterwards makes the present
    // 10:00:12.5.
    GameTurnManager::StartingTime = At(10, 0, 0);
    const DateTime now = GameTurnManager::CurrentDate();
    EXPECT_EQ(now, At(10, 0, 12, 500));
    EXPECT_TRUE(GameTurnManager::DateHasExpire(GameTurnManager::CurrentDate()));
    EXPECT_TRUE(GameTurnManager::DateHasExpire(now - TimeSpan::FromSeconds(0.001)));
    EXPECT_FALSE(GameTurnManager::DateHasExpire(now + TimeSpan::FromSeconds(0.001)));
}

// The text starts at the largest unit that is not zero, or further left if sFigures asks for more
// units than that leaves. Hence 3m 9s becomes "3m " for 1 and "0h 3m 9s " for 3. Parts after the
// requested number are dropped. Seconds on their own carry no unit letter and no trailing space.
TEST_F(ClockTest, TimeUntilDateMsg) {
    // No frame has run since the boot, so the present is exactly 10:00:00 and 42 s ahead reads as
    // 42.
    GameTurnManager::StartingTime = At(10, 0, 0);
    struct Case {
        TimeSpan ahead;
        int sFigures;
        const char* expected;
    };
    const Case cases[] = {
        {TimeSpan(1, 5, 3, 9), 2, "1d 5h "},    {TimeSpan(0, 5, 3, 0), 2, "5h 3m "},
        {TimeSpan(0, 0, 0, 42), 1, "42"},       {TimeSpan(1, 5, 3, 9), 4, "1d 5h 3m 9s "},
        {TimeSpan(1, 5, 3, 9), 1, "1d "},       {TimeSpan(0, 5, 3, 9), 3, "5h 3m 9s "},
        {TimeSpan(0, 5, 3, 9), 1, "5h "},       {TimeSpan(0, 0, 3, 9), 1, "3m "},
        {TimeSpan(0, 0, 3, 9), 2, "3m 9s "},    {TimeSpan(0, 0, 0, 9), 2, "0m 9s "},
        {TimeSpan(0, 0, 3, 9), 3, "0h 3m 9s "}, {TimeSpan(0, 0, 3, 9), 4, "0d 0h 3m 9s "},
        {TimeSpan(0, 0, 0, 0), 1, "0"},         {TimeSpan::FromSeconds(41.9), 1, "41"},  // parts are truncated
        {-TimeSpan(0, 0, 0, 42), 1, "-42"},                                              // already past
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameTurnManager::TimeUntilDateMsg(At(10, 0, 0) + c.ahead, c.sFigures), c.expected)
            << c.ahead.TotalSeconds() << " s, " << c.sFigures;
}

// Start-up.

TEST_F(ClockTest, NothingHappensUntilTheDataIsReady) {
    driver->RunFor(600.0);
    EXPECT_FALSE(Clock().Initialized());
    EXPECT_EQ(GameTurnManager::GameClockState, GameClockStates::stopped);
    EXPECT_TRUE(turnDates.empty());
    // Suspend and resume are ignored before start-up: no reload, no pause event.
    driver->Suspend();
    // An hour would be far beyond the pause that leads to a reload once the clock has started, so
    // it shows that the check is not reached.
    driver->AdvanceRealTime(3600.0);
    driver->Resume();
    driver->Frame();
    EXPECT_EQ(sceneBuilds, 1);
    EXPECT_EQ(pauses, 0);
}

// From 10:00:00 to 10:05:10 are 310 s, which hold five whole turns; the last 10 s belong to the
// turn in progress. A replayed turn carries the start of its minute, 10:00 to 10:04, while a live
// one carries the boundary at which it fires. So the next date after 10:04 is 10:06 with no turn
// lost: the replay's last minute ended at 10:05.
TEST_F(ClockTest, StartUpReplaysTheTurnsSinceTheLastSaveThenRunsLive) {
    EXPECT_EQ(GameTurnManager::Instance, &Clock());
    StartAt(At(10, 5, 10), At(10, 0, 0));
    EXPECT_EQ(GameTurnManager::RealStartingTime, At(10, 5, 9));
    EXPECT_TRUE(log.Contains("Simulation Began"));
    // First frame: the replay, synchronously, with CurrentDate at each replayed turn.
    EXPECT_EQ(GameTurnManager::GameClockState, GameClockStates::fastforward);
    EXPECT_THAT(fastForwardSeconds, ::testing::ElementsAre(310));
    EXPECT_THAT(turnDates,
                ::testing::ElementsAre(At(10, 0, 0), At(10, 1, 0), At(10, 2, 0), At(10, 3, 0), At(10, 4, 0)));
    EXPECT_EQ(phases.size(), 15u);
    for (std::size_t i = 0; i < phases.size(); i += 3)
        EXPECT_THAT(
            std::vector<std::string>(phases.begin() + static_cast<long>(i), phases.begin() + static_cast<long>(i) + 3),
            ::testing::ElementsAre("start", "main", "end"));
    EXPECT_TRUE(log.Contains("Fastforwarded: 5 turns"));
    // After the replay the current date must leave the last replayed turn and follow the server
    // time again.
    EXPECT_EQ(GameTurnManager::CurrentDate(), GameTurnManager::RealCurrentDate());
    EXPECT_EQ(fastForwardFinishes, 0);

    // Second frame: finished, then live.
    driver->Frame();
    EXPECT_EQ(fastForwardFinishes, 1);
    EXPECT_EQ(GameTurnManager::GameClockState, GameClockStates::running);

    ClearRecords();
    // Stops one half-second frame before the boundary, so the turn can be pinned to the very next
    // frame.
    RunUntilServerTime(At(10, 5, 59, 500));
    EXPECT_TRUE(turnDates.empty());
    driver->Frame();
    EXPECT_THAT(turnDates, ::testing::ElementsAre(At(10, 6, 0)));
    EXPECT_EQ(GameTurnManager::LastTurnDate, At(10, 6, 0));
    EXPECT_THAT(phases, ::testing::ElementsAre("start", "main", "end"));
    const auto texts = log.Texts();
    EXPECT_THAT(std::vector<std::string>(texts.end() - 3, texts.end()),
                ::testing::ElementsAre("Turn Start", "Turn Main", "Turn End"));
    RunUntilServerTime(At(10, 8, 0));
    EXPECT_THAT(turnDates, ::testing::ElementsAre(At(10, 6, 0), At(10, 7, 0), At(10, 8, 0)));
}

// Three days are 259,200 s, or 4,320 turns of a minute. The third case lies one minute below the
// cap and is replayed in full, 259,140 / 60 = 4,319 turns.
TEST_F(ClockTest, AnOldSaveIsCappedToThreeDays) {
    struct Case {
        const char* name;
        DateTime lastSave;
        int seconds;
        std::size_t turns;
    };
    const Case cases[] = {
        {"five days ago", At(10, 5, 10) - TimeSpan(5, 0, 0, 0), 259'200, 4'320},
        {"no save at all", DateTime::MinValue(), 259'200, 4'320},
        {"just under the cap", At(10, 5, 10) - TimeSpan(2, 23, 59, 0), 259'140, 4'319},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProcess();
        driver->RunFor(1.0);
        Data().startingDate = At(10, 5, 9);
        Data().lastSave = c.lastSave;
        Data().RaiseObjectsReady();
        EXPECT_THAT(fastForwardSeconds, ::testing::ElementsAre(c.seconds));
        EXPECT_EQ(turnDates.size(), c.turns);
        // The replay of thousands of turns takes no simulated time: the present is still one
        // second after the starting date.
        EXPECT_EQ(GameTurnManager::CurrentDate(), At(10, 5, 10));
    }
}

// The save's turns up to 10:10 were played (on a clock ahead of the server's): none of them is
// replayed, and the live turns of the stretch up to 10:10 are held back, with a line for each.
TEST_F(ClockTest, ASaveFromTheFutureReplaysNothingAndHoldsLiveTurnsBackUntilItsDate) {
    StartAt(At(10, 5, 10), At(10, 10, 0));
    // The span is reported as it is, with its sign: 10:05:10 minus 10:10:00 is -290 s.
    EXPECT_THAT(fastForwardSeconds, ::testing::ElementsAre(-290));
    EXPECT_TRUE(turnDates.empty());
    EXPECT_EQ(log.CountContaining("Fastforwarded"), 0u);
    EXPECT_EQ(log.CountContaining("is 290 s ahead of the server time"), 1u);
    EXPECT_EQ(GameTurnManager::PlayedUntil, At(10, 10, 0));
    RunUntilRunning();
    RunUntilServerTime(At(10, 12, 0));
    // The boundaries 10:06 to 10:10 are the five held back. The one at 10:10 is included, since
    // the save already covers it.
    EXPECT_THAT(turnDates, ::testing::ElementsAre(At(10, 11, 0), At(10, 12, 0)));
    EXPECT_EQ(log.CountContaining("5 turns up to it were not played again"), 1u);
    EXPECT_EQ(GameTurnManager::PlayedUntil, At(10, 12, 0));
}

// Turns shorter than a minute: the end of the last played turn, to the second, is where the next
// start resumes (a save keeps it), so the turns of 10:00:00 to 10:00:45 are not played again.
TEST_F(ClockTest, SubMinuteTurnsResumeAtTheLastPlayedTurn) {
    // The scene built by SetUp still has 60-second turns, so it is built again with the new value.
    turnDuration = 1;
    NewProcess();
    StartAt(At(10, 0, 0), At(10, 0, 0));
    RunUntilRunning();
    ClearRecords();
    RunUntilServerTime(At(10, 0, 45, 300));
    ASSERT_FALSE(turnDates.empty());
    EXPECT_EQ(turnDates.back(), At(10, 0, 45));
    // Copied before the restart, which resets the static field. This local plays the part of the
    // value written to a save.
    const DateTime played = GameTurnManager::PlayedUntil;
    EXPECT_EQ(played, At(10, 0, 45));

    NewProcess();
    StartAt(At(10, 1, 10), played);
    // 10:00:45 to 10:01:10: 25 one-second turns, the first one the interval 10:00:45 to 10:00:46.
    ASSERT_EQ(turnDates.size(), 25u);
    EXPECT_EQ(turnDates.front(), At(10, 0, 45));
    EXPECT_EQ(GameTurnManager::PlayedUntil, At(10, 1, 10));
}

// SetTurnDuration changes the component's own setting, and the class-level TurnDuration takes it
// over when the simulation starts. Live turns then fall on half minutes of the server clock, not
// 30 s after the start.
TEST_F(ClockTest, StartSimulationTakesOverTheConfiguredTurnDuration) {
    Clock().SetTurnDuration(30);
    StartAt(At(10, 5, 10), At(10, 4, 0));
    EXPECT_EQ(GameTurnManager::TurnDuration, 30);
    // 10:04:00 to 10:05:10 is 70 s: two 30-second turns.
    EXPECT_THAT(turnDates, ::testing::ElementsAre(At(10, 4, 0), At(10, 4, 30)));
    RunUntilRunning();
    ClearRecords();
    RunUntilServerTime(At(10, 6, 0));
    EXPECT_THAT(turnDates, ::testing::ElementsAre(At(10, 5, 30), At(10, 6, 0)));
}

TEST_F(ClockTest, ATurnDurationBelowOneSecondIsRefused) {
    Clock().SetTurnDuration(0);
    // The result is the minimum of 1 s, not the 60 s configured before. A duration of zero would
    // leave no distance between two boundaries.
    EXPECT_EQ(Clock().ConfiguredTurnDuration(), 1);
    EXPECT_EQ(log.CountContaining("not positive"), 1u);
}

// Guards against drift: after 86,400 frames of one second, the count must be exactly 1,440 and
// each date must still be a whole second on the minute.
TEST_F(ClockTest, ADayOfLivePlayFiresOneTurnPerServerMinute) {
    StartAt(At(10, 5, 10), At(10, 5, 0));
    RunUntilRunning();
    // Going live took one half-second frame, to 10:05:10.5; this one brings it to 10:05:11.
    driver->Frame();  // back on whole seconds, so one-second frames land on the boundaries
    ClearRecords();
    driver->RunFor(86'400.0, 1.0);
    ASSERT_EQ(turnDates.size(), 1'440u);
    for (const DateTime& d : turnDates) ASSERT_EQ(d.Second() * 1000 + d.Millisecond(), 0) << d.ToString();
    EXPECT_EQ(turnDates.front(), At(10, 6, 0));
    EXPECT_EQ(turnDates.back(), At(10, 5, 0) + TimeSpan(1, 0, 0, 0));
}

// Suspend and resume.

TEST_F(ClockTest, ShortPauseIsReplayedAndShowsTheLoadingMessageUntilLiveTurnsResume) {
    StartAt(At(10, 0, 10), At(10, 0, 0));
    RunUntilRunning();
    RunUntilServerTime(At(10, 0, 30));
    ClearRecords();

    driver->Suspend();
    EXPECT_EQ(Clock().PauseDate(), At(10, 0, 30));
    EXPECT_EQ(GameTurnManager::GameClockState, GameClockStates::stopped);
    EXPECT_EQ(pauses, 1);
    driver->AdvanceRealTime(120.0);
    driver->Resume();

    // OnPause is raised by the suspend and again by a resume that does not reload the scene.
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(sceneBuilds, 1);
    EXPECT_THAT(turnDates, ::testing::ElementsAre(At(10, 0, 0), At(10, 1, 0)));
    EXPECT_THAT(fastForwardSeconds.back(), 120);
    ASSERT_EQ(Messages().messages.size(), 1u);
    const auto& message = Messages().messages.front();
    EXPECT_EQ(message.text, "Loading 2024-03-10 10:00:30 to: 2024-03-10 10:02:30");
    // The message is tied to the clock's state, so it stays until the frame that makes the clock
    // live again.
    EXPECT_FALSE(message.isFinished());
    driver->Frame();
    EXPECT_EQ(GameTurnManager::GameClockState, GameClockStates::running);
    EXPECT_TRUE(message.isFinished());

    ClearRecords();
    RunUntilServerTime(At(10, 3, 0));
    EXPECT_THAT(turnDates, ::testing::ElementsAre(At(10, 3, 0)));
    driver->Frame();
    EXPECT_EQ(sceneBuilds, 1);
}

// A resume continues in place for pauses up to and including 180 s. Beyond that, or when the pause
// finds no recorded date or an unfinished replay, the scene is loaded anew. OnPause counts tell
// the paths apart: 2 for a suspend with a normal resume, 1 when the resume reloads, and 2 + 1 = 3
// when a second suspend interrupts the replay.
TEST_F(ClockTest, ResumeReloadsTheFirstSceneAfterALongPauseOrAnUnfinishedReplay) {
    struct Case {
        const char* name;
        std::function<void(ClockTest&)> pauseAndResume;
        bool reloads;
        int pausesRaised;
    };
    const Case cases[] = {
        {"paused 2 min 59 s",
         [](ClockTest& t) {
             t.driver->Suspend();
             t.driver->AdvanceRealTime(179.0);
             t.driver->Resume();
         },
         false, 2},
        {"paused exactly 3 min",
         [](ClockTest& t) {
             t.driver->Suspend();
             t.driver->AdvanceRealTime(180.0);
             t.driver->Resume();
         },
         false, 2},
        {"paused 3 min 1 s",
         [](ClockTest& t) {
             t.driver->Suspend();
             t.driver->AdvanceRealTime(181.0);
             t.driver->Resume();
         },
         true, 1},
        {"resumed while the replay waits for its second frame",
         [](ClockTest& t) {
             t.driver->Suspend();
             t.driver->AdvanceRealTime(10.0);
             t.driver->Resume();
             ASSERT_EQ(GameTurnManager::GameClockState, GameClockStates::fastforward);
             t.driver->Suspend();
             t.driver->Resume();
         },
         true, 3},
        {"resumed with no recorded pause",
         [](ClockTest& t) {
             // With the routine stopped the clock is not running, so the following suspend records
             // no pause date and the short pause still ends in a reload.
             t.Clock().StopTurnRoutine();
             t.driver->Suspend();
             t.driver->AdvanceRealTime(1.0);
             t.driver->Resume();
         },
         true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProcess();
        StartAt(At(10, 0, 10), At(10, 0, 0));
        RunUntilRunning();
        // Kept for comparing addresses alone; after a reload it points to a destroyed clock and
        // must not be followed.
        GameTurnManager* before = &Clock();
        const int pausesBefore = pauses;
        c.pauseAndResume(*this);
        // Read before the next frame, by the end of which the old clock has cleared its
        // subscribers if the scene was reloaded.
        const int pausesAfterResume = pauses;
        driver->Frame();
        EXPECT_EQ(sceneBuilds, c.reloads ? 2 : 1);
        if (c.reloads) {
            // The old clock is gone with its scene and the resume raised no pause event.
            EXPECT_NE(&Clock(), before);
            EXPECT_FALSE(Clock().Initialized());
            EXPECT_FALSE(GameTurnManager::OnPause.HasSubscribers());
        } else {
            RunUntilRunning();
        }
        EXPECT_EQ(pausesAfterResume - pausesBefore, c.pausesRaised);
    }
}

// A pause date is recorded just from the running state. During the replay the suspend changes
// neither the date nor the state, yet subscribers still hear of it.
TEST_F(ClockTest, SuspendWhileNotRunningOnlyRaisesOnPause) {
    StartAt(At(10, 0, 10), At(10, 0, 0));
    ASSERT_EQ(GameTurnManager::GameClockState, GameClockStates::fastforward);
    driver->Suspend();
    EXPECT_EQ(Clock().PauseDate(), DateTime::MinValue());
    EXPECT_EQ(GameTurnManager::GameClockState, GameClockStates::fastforward);
    EXPECT_EQ(pauses, 1);
}

// Unlike a real suspend, the keys leave the frames running, so server time moves on while the
// clock is stopped. The key is seen in the frame after 10:00:30, which makes the pause date
// 10:00:30.5.
TEST_F(ClockTest, KeysPAndOActAsSuspendAndResume) {
    StartAt(At(10, 0, 10), At(10, 0, 0));
    RunUntilRunning();
    RunUntilServerTime(At(10, 0, 30));
    driver->Input().PressKey(Engine::KeyCode::P);
    driver->Frame();
    EXPECT_EQ(GameTurnManager::GameClockState, GameClockStates::stopped);
    EXPECT_EQ(Clock().PauseDate(), At(10, 0, 30, 500));
    RunUntilServerTime(At(10, 2, 30));
    // Clears the turns from before the pause, so that the count of 2 comes from the replay alone.
    ClearRecords();
    driver->Input().PressKey(Engine::KeyCode::O);
    driver->Frame();
    EXPECT_EQ(turnDates.size(), 2u);
    EXPECT_EQ(pauses, 2);
    RunUntilRunning();
}

// The events are at class level and would otherwise keep calling subscribers from a scene that is
// gone. The dates and the clock state are left as they were, so a reloaded scene starts from them
// and not from zero.
TEST_F(ClockTest, DestroyingTheClockClearsEveryClassLevelEventButKeepsTheDates) {
    StartAt(At(10, 0, 10), At(10, 0, 0));
    RunUntilRunning();
    // A subscriber from outside the fixture, to show that clearing does not depend on who
    // subscribed.
    GameTurnManager::OnTurnMainPhase.Add([] {});
    const DateTime starting = GameTurnManager::StartingTime;
    Engine::Destroy(Clock().Object());
    driver->Frame();
    EXPECT_FALSE(GameTurnManager::OnTurnStartPhase.HasSubscribers());
    EXPECT_FALSE(GameTurnManager::OnTurnMainPhase.HasSubscribers());
    EXPECT_FALSE(GameTurnManager::OnTurnEndPhase.HasSubscribers());
    EXPECT_FALSE(GameTurnManager::OnPause.HasSubscribers());
    EXPECT_FALSE(GameTurnManager::OnFastForwardStart.HasSubscribers());
    EXPECT_FALSE(GameTurnManager::OnFastForwardFinish.HasSubscribers());
    EXPECT_EQ(GameTurnManager::StartingTime, starting);
    EXPECT_EQ(GameTurnManager::GameClockState, GameClockStates::running);
    EXPECT_EQ(GameTurnManager::Instance, nullptr);
    // The data source no longer calls the destroyed clock.
    Data().RaiseObjectsReady();
    // Still one line, from the first start: a second would mean that the ready event had reached
    // the destroyed clock.
    EXPECT_EQ(log.Count("Simulation Began"), 1u);
}

}  // namespace
