/*
 * Runs UIScreenManager over six bare screens and compares two short strings: the stack, bottom
 * first, and the events the screens raised. Screen changes are queued and applied in the next
 * frame, so a test makes its requests, runs driver.Frame() and then compares. Reading the log also
 * empties it, so a comparison covers just the events since the last reading. Fades go on after the
 * stack has changed, and checks on hidden objects therefore run the driver for longer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/AudioEventEmitter.h"
#include "audio/AudioManager.h"
#include "engine/core/Application.h"
#include "engine/core/CaptureLogger.h"
#include "engine/core/MemoryDeviceSettings.h"
#include "engine/core/Scene.h"
#include "engine/headless/HeadlessDriver.h"
#include "gameplay/demons/DemonCard.h"
#include "tests/audio/RecordingAudioDevice.h"
#include "ui/demons/SelectDemonScreen.h"
#include "ui/screens/UIGoHCard.h"
#include "ui/screens/UIScreen.h"
#include "ui/screens/UIScreenManager.h"
#include "ui/screens/UIStoreScreen.h"

namespace {

using UI::UIScreen;
using UI::UIScreenManager;

// The screen manager over plain screen objects: home, two ordinary screens, the store, the
// demon selection and the gate card. Every screen event is written to one log ("A+" shown,
// "A-" hidden or closed).
class ScreenManagerTest : public ::testing::Test {
public:
    // The lambda is only registered here; the objects exist once Boot has loaded the scene. The
    // manager's screen fields are filled inside it, before the manager starts, and after the frame
    // home is already on the stack, which the tests take as their starting point.
    void SetUp() override {
        app.Scenes().AddScene("ui", [this](Engine::Scene& scene) {
            auto& root = scene.CreateObject("Screens");
            // The order of creation is the order in which the manager hides the screens at the
            // start, so moving one of these lines changes the log expected by the first test.
            home = &Add<UIScreen>(root, "H");
            a = &Add<UIScreen>(root, "A");
            b = &Add<UIScreen>(root, "B");
            store = &Add<UI::UIStoreScreen>(root, "S");
            // The tabs are the store's only children, which lets the store test walk all children
            // and expect exactly one to be active.
            for (auto [field, name] : {std::pair{&store->dailyDealTab, "DailyDeal"}, {&store->specialOffersTab, "Offers"},
                                       {&store->chestsTab, "Chests"}, {&store->rubiesTab, "Rubies"},
                                       {&store->resourcesTab, "Resources"}})
                *field = &store->Object().CreateChild(name);
            select = &Add<UI::SelectDemonScreen>(root, "D");
            gate = &Add<UI::UIGoHCard>(root, "G");
            manager = &scene.CreateObject("UIScreenManager").AddComponent<UIScreenManager>();
            manager->homeScreen = home;
            manager->storeScreen = store;
            manager->selectDemonsScreen = select;
            manager->goHScreen = gate;
        });
        app.Boot(0);
        driver.Frame();
    }

    // Subscribes while the scene is being built, so even the hiding at the start is logged. The
    // lambdas keep the name pointer, not a copy, so pass a string literal or something else that
    // outlives the screen.
    template <typename T>
    T& Add(Engine::GameObject& root, const char* name) {
        T& screen = root.CreateChild(name).AddComponent<T>();
        screen.OnScreenSelected.Add([this, name] { log.push_back(std::string(name) + "+"); });
        screen.OnScreenClosed.Add([this, name] { log.push_back(std::string(name) + "-"); });
        return screen;
    }

    // Joins the names without a separator, which stays readable because they are single letters:
    // home below A gives "HA".
    std::string Stack() const {
        std::string out;
        for (UIScreen* s : manager->ScreenStack()) out += s->Object().Name();
        return out;
    }
    // Joins the events with spaces and clears them, so a second call straight after returns an
    // empty string.
    std::string Log() {
        std::string out;
        for (const auto& e : log) out += (out.empty() ? "" : " ") + e;
        log.clear();
        return out;
    }

    Engine::Application app;
    // Built from app, so app must stay declared above it.
    Engine::HeadlessDriver driver{app};
    std::vector<std::string> log;
    UIScreen* home = nullptr;
    UIScreen* a = nullptr;
    UIScreen* b = nullptr;
    UI::UIStoreScreen* store = nullptr;
    UI::SelectDemonScreen* select = nullptr;
    UI::UIGoHCard* gate = nullptr;
    UIScreenManager* manager = nullptr;
};

TEST_F(ScreenManagerTest, StartHidesEveryScreenThenShowsAndPushesHome) {
    EXPECT_EQ(Log(), "H- A- B- S- D- G- H+");
    EXPECT_EQ(Stack(), "H");
    EXPECT_TRUE(home->Object().ActiveSelf());
    EXPECT_FALSE(a->Object().ActiveSelf());
    EXPECT_TRUE(manager->IsHomeScreenActive());
    // The fields in SetUp name only four screens; A and B are counted too because the manager
    // finds screens by itself.
    EXPECT_EQ(manager->Screens().size(), 6u);
}

TEST_F(ScreenManagerTest, StackRulesAsWorkedThrough) {
    struct Step {
        const char* what;
        std::function<void(ScreenManagerTest&)> act;
        const char* stack;
        const char* events;
    };
    // Each row starts from the stack the row before it left, so rows can't be reordered or removed
    // alone. The screen that leaves is logged before the one that enters. SetHome closes the whole
    // stack from the top: from "HAB" come "B- A- H-", and then home is shown again with "H+".
    const std::vector<Step> steps = {
        {"SetScreen(A)", [](auto& t) { t.manager->SetScreen(t.a); }, "HA", "H- A+"},
        {"SetScreen(B)", [](auto& t) { t.manager->SetScreen(t.b); }, "HAB", "A- B+"},
        {"PreviousScreen", [](auto& t) { t.manager->PreviousScreen(); }, "HA", "B- A+"},
        {"PreviousScreen", [](auto& t) { t.manager->PreviousScreen(); }, "H", "A- H+"},
        // The stack ran empty: home closed, then shown and pushed again.
        {"PreviousScreen", [](auto& t) { t.manager->PreviousScreen(); }, "H", "H- H+"},
        {"SetScreen(A)", [](auto& t) { t.manager->SetScreen(t.a); }, "HA", "H- A+"},
        {"SetScreen(B)", [](auto& t) { t.manager->SetScreen(t.b); }, "HAB", "A- B+"},
        {"SetHome", [](auto& t) { t.manager->SetHome(); }, "H", "B- A- H- H+"},
        {"SetHome on [H]", [](auto& t) { t.manager->SetHome(); }, "H", "H- H+"},
        // The same screen twice stands twice; one back shows it again.
        {"SetScreen(A)", [](auto& t) { t.manager->SetScreen(t.a); }, "HA", "H- A+"},
        {"SetScreen(A) again", [](auto& t) { t.manager->SetScreen(t.a); }, "HAA", "A- A+"},
        {"PreviousScreen", [](auto& t) { t.manager->PreviousScreen(); }, "HA", "A- A+"},
    };
    // Drops the events of the start, which would otherwise be counted with the first step.
    Log();
    for (const Step& step : steps) {
        step.act(*this);
        driver.Frame();
        EXPECT_EQ(Stack(), step.stack) << step.what;
        EXPECT_EQ(Log(), step.events) << step.what;
    }
    // After the last step A is shown, everything else hidden once the fades end.
    driver.RunFor(0.5);
    EXPECT_TRUE(a->Object().ActiveSelf());
    EXPECT_FALSE(home->Object().ActiveSelf());
    EXPECT_FALSE(manager->IsHomeScreenActive());
}

TEST_F(ScreenManagerTest, ChangesWaitOneFrameAndKeepTheirOrder) {
    Log();
    manager->SetScreen(a);
    manager->SetScreen(b);
    manager->PreviousScreen();
    EXPECT_EQ(Stack(), "H");
    // Nothing has happened yet, neither on the stack nor in the log. One frame then works through
    // all three: "H" becomes "HA", then "HAB", then "HA" again, with events for B although it
    // never stays.
    EXPECT_EQ(manager->PendingChanges(), 3);
    EXPECT_EQ(Log(), "");
    driver.Frame();
    EXPECT_EQ(Stack(), "HA");
    EXPECT_EQ(Log(), "H- A+ A- B+ B- A+");
    EXPECT_EQ(manager->PendingChanges(), 0);

    // The gate card is filled in the frame of the request; the screen follows a frame later.
    auto* goh = reinterpret_cast<Gameplay::Detail::GoH*>(0x1234);
    // No object stands behind this pointer. The test only compares it, so neither filling the card
    // nor showing it may read through it.
    manager->SetGoHScreen(goh);
    EXPECT_EQ(gate->CurrentGoH(), goh);
    EXPECT_EQ(Stack(), "HA");
    driver.Frame();
    EXPECT_EQ(Stack(), "HAG");
}

TEST_F(ScreenManagerTest, StoreScreenOpensOnItsTabAndRefusesOtherScreens) {
    Engine::ScopedLogCapture capture;
    // A is no store screen: the request leaves the stack alone and logs one error.
    manager->SetStoreScreen(a, UI::StoreTabs::Rubies);
    driver.Frame();
    EXPECT_EQ(Stack(), "H");
    EXPECT_EQ(capture.Count(UIScreenManager::NotAStoreScreenError), 1u);

    struct Case {
        UI::StoreTabs tab;
        const char* opened;
    };
    // Gold shares the resources tab, and 9, a value with no case of its own, falls back to the
    // daily deal.
    for (const Case& c : {Case{UI::StoreTabs::DailyDeal, "DailyDeal"}, Case{UI::StoreTabs::SpecialOffers, "Offers"},
                          Case{UI::StoreTabs::Chests, "Chests"}, Case{UI::StoreTabs::Rubies, "Rubies"},
                          Case{UI::StoreTabs::Gold, "Resources"}, Case{static_cast<UI::StoreTabs>(9), "DailyDeal"}}) {
        manager->SetStoreScreen(store, c.tab);
        driver.Frame();
        // Nothing goes back to home between the cases, so only the top is compared and not the
        // whole stack.
        EXPECT_EQ(manager->Top(), store);
        ASSERT_NE(store->TargetTab(), nullptr);
        EXPECT_EQ(store->TargetTab()->Name(), c.opened);
        for (size_t i = 0; i < store->Object().ChildCount(); ++i) {
            auto& tab = store->Object().Child(i);
            EXPECT_EQ(tab.ActiveSelf(), tab.Name() == c.opened) << c.opened << " / " << tab.Name();
        }
    }
    // Without arguments: the store screen through SetScreen.
    manager->SetHome();
    // Queued behind SetHome and applied in the same frame, so the store lands on a stack holding
    // only home.
    manager->SetStoreScreen();
    driver.Frame();
    EXPECT_EQ(Stack(), "HS");
}

TEST_F(ScreenManagerTest, DemonRequestsOpenTheSelectionAndAnswerOnceOtherTypesAreIgnored) {
    std::vector<Gameplay::DemonCard*> answers;
    manager->MakeRequest<Gameplay::DemonCard>([&](Gameplay::DemonCard* card) { answers.push_back(card); },
                                              UI::RequestParameters({{7, 9}}, 2, 30, false));
    // The parameters are handed over at once, while the screen itself opens a frame later.
    EXPECT_EQ(select->Parameters().bannedDemonIds, (std::vector<int32_t>{7, 9}));
    EXPECT_EQ(select->Parameters().maxLevel, 30);
    driver.Frame();
    EXPECT_EQ(Stack(), "HD");

    // Closed without a choice: answered with nothing.
    manager->PreviousScreen();
    driver.Frame();
    EXPECT_EQ(answers, (std::vector<Gameplay::DemonCard*>{nullptr}));

    Gameplay::DemonCard card{};
    manager->MakeRequest<Gameplay::DemonCard>([&](Gameplay::DemonCard* c) { answers.push_back(c); }, {});
    driver.Frame();
    select->ChooseDemon(&card);
    driver.Frame();
    // Two answers in all, one per request: choosing a demon also closes the screen, and that
    // closing must not answer again with null as it did above.
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers.back(), &card);
    EXPECT_EQ(Stack(), "H");

    bool called = false;
    // For a type no screen can answer, the callback is dropped and no screen opens.
    manager->MakeRequest<int>([&](int*) { called = true; }, {});
    driver.Frame();
    EXPECT_FALSE(called);
    EXPECT_EQ(Stack(), "H");
    // A missing list of banned demons turns into an empty one, so readers need no separate case
    // for it.
    EXPECT_TRUE(UI::RequestParameters(std::nullopt, 0, 9999, true).bannedDemonIds.empty());
}

TEST_F(ScreenManagerTest, ScreensEnterAndLeaveWithAShortFade) {
    manager->SetScreen(a);
    driver.Frame();
    // Home leaves: it takes no touch while it fades, and is gone within the transition.
    EXPECT_TRUE(home->IsTransitioning());
    // IsShown turns false when the leave begins, not when the fade ends.
    EXPECT_FALSE(home->IsShown());
    EXPECT_TRUE(a->Object().ActiveSelf());
    driver.RunFor(UIScreen::TransitionSeconds + 0.05);
    EXPECT_FALSE(home->Object().ActiveSelf());
    EXPECT_FALSE(a->IsTransitioning());

    // Shown again in the middle of its leave: it stays.
    manager->SetScreen(b);
    driver.Frame();
    // A is only a frame into its fade here. If the old leave were not cancelled, its end would
    // switch A off after it had been shown again; the half second below gives it time to do so.
    manager->PreviousScreen();
    driver.Frame();
    driver.RunFor(0.5);
    EXPECT_TRUE(a->Object().ActiveSelf());
    EXPECT_FALSE(b->Object().ActiveSelf());
}

TEST_F(ScreenManagerTest, ScreenMusicAndAmbiencePlayWhenShown) {
    AudioTesting::RecordingAudioDevice device;
    Engine::MemoryDeviceSettings settings;
    Audio::AudioManager audio(device, settings);
    auto& music = a->Object().AddComponent<Audio::AudioEventEmitter>("music_main", true);
    auto& ambience = a->Object().AddComponent<Audio::AudioEventEmitter>("ambience_map", true);
    a->musicEventEmitter = &music;
    a->ambienceEventEmitter = &ambience;
    a->Inject(&audio);
    b->Inject(&audio);  // no emitters: nothing
    manager->SetScreen(a);
    // Both changes are applied in one frame, so A is shown and left at once. Its music and then
    // its ambience still start, once each, and B adds nothing.
    manager->SetScreen(b);
    driver.Frame();
    EXPECT_EQ(device.Started(), (std::vector<std::string>{"music_main", "ambience_map"}));
}

}  // namespace
