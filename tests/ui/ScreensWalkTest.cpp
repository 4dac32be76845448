#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/demons/SelectDemonScreen.h"
#include "ui/screens/UIStoreScreen.h"
#include "tests/ui/ScreensFixture.h"

namespace {

using Engine::UI::WidgetQuery;
using ScreensTesting::ScreensFixture;

struct NavigationCase {
    const char* button;
    const char* screen;
    const char* title;
};

const std::vector<NavigationCase> Navigation = {
    {"ButtonStore", "UIStoreScreen", "Store"},
    {"ButtonDemons", "DemonScreenManager", "Demons"},
    {"ButtonPlayer", "PlayerScreen", "Player"},
    {"ButtonChallenges", "UIChallengesScreen", "Challenges"},
    {"ButtonTrophyRoad", "UITrophyRoadScreen", "Trophy road"},
    {"ButtonLeaderboards", "UILeaderboardsScreen", "Leaderboards"},
    {"ButtonSettings", "UISettingsScreen", "Settings"},
};

// What the dump shows of one screen: the texts and the interactable buttons' names.
struct ScreenView {
    std::set<std::string> texts;
    std::set<std::string> buttons;
    std::set<std::string> screens;
};
ScreenView View() {
    ScreenView v;
    for (const auto& w : WidgetQuery::Dump()) {
        v.screens.insert(w["screen"].get<std::string>());
        if (w["type"] == "Text") v.texts.insert(w["text"].get<std::string>());
        if (w["type"] == "Button" && w["interactable"].get<bool>()) v.buttons.insert(w["name"].get<std::string>());
    }
    return v;
}

class ScreensWalkTest : public ScreensFixture {};

TEST_F(ScreensWalkTest, LoadingScreenLoadsTheScreensOverTheMainScene) {
    EXPECT_EQ(app.Scenes().FindLoadedScene(UI::UISceneName), nullptr);
    LoadUIScene();
    ASSERT_NE(app.Scenes().FindLoadedScene(UI::UISceneName), nullptr);
    EXPECT_EQ(Stack(), "HomeScreen");
    // The key art dissolved and no longer covers the home screen's buttons.
    EXPECT_FALSE(main.keyart->Object().ActiveSelf());
    const ScreenView home = View();
    for (const auto& c : Navigation) EXPECT_TRUE(home.buttons.contains(c.button)) << c.button;
    EXPECT_TRUE(home.texts.contains("Trophy road"));
    EXPECT_TRUE(home.buttons.contains("ButtonAddCurrency"));
}

TEST_F(ScreensWalkTest, EveryNavigationButtonOpensItsScreenAndBackReturnsHome) {
    LoadUIScene();
    for (const auto& c : Navigation) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(Tap(c.button));
        EXPECT_EQ(Stack(), std::string("HomeScreen,") + c.screen);
        const ScreenView opened = View();
        EXPECT_TRUE(opened.texts.contains(c.title));
        EXPECT_TRUE(opened.buttons.contains("PreviousScreenButton"));
        EXPECT_TRUE(opened.buttons.contains("HomeButton"));
        // The home screen has left: none of its buttons can be tapped.
        EXPECT_FALSE(opened.buttons.contains("ButtonStore"));
        EXPECT_FALSE(opened.screens.contains("HomeScreen"));

        ASSERT_TRUE(Tap("PreviousScreenButton"));
        EXPECT_EQ(Stack(), "HomeScreen");
        EXPECT_TRUE(View().buttons.contains(c.button));
    }
    // Every tap clicked once; the map's music started with the home screen and never again, the
    // map's ambience came back each time the home screen did.
    EXPECT_EQ(device.CountOf("click"), static_cast<long>(2 * Navigation.size()));
    EXPECT_EQ(device.CountOf("music_main"), 1);
    EXPECT_EQ(device.CountOf("ambience_map"), static_cast<long>(1 + Navigation.size()));
    EXPECT_EQ(audio.musicChannel.CurrentEvents().size(), 1u);
}

// The home's store button opens the store's front page, the daily deals (a store button without
// a tab of its own would open the gold tab).
TEST_F(ScreensWalkTest, HomeButtonEmptiesTheStackAndTheStoreOpensOnItsFrontPage) {
    LoadUIScene();
    ASSERT_TRUE(Tap("ButtonStore"));
    auto* store = Manager()->storeScreen;
    ASSERT_NE(store->TargetTab(), nullptr);
    EXPECT_EQ(store->TargetTab()->Name(), "DailyDealTab");
    Manager()->SetScreen(Manager()->selectDemonsScreen);
    driver.RunFor(0.5);
    EXPECT_EQ(Stack(), "HomeScreen,UIStoreScreen,SelectDemonScreen");
    ASSERT_TRUE(Tap("HomeButton"));
    EXPECT_EQ(Stack(), "HomeScreen");

    // The currency panel's control opens the store too.
    ASSERT_TRUE(Tap("ButtonAddCurrency"));
    EXPECT_EQ(Top(), "UIStoreScreen");
}

TEST_F(ScreensWalkTest, SettingsSoundButtonMutesAndKeepsTheVolumes) {
    LoadUIScene();
    audio.SetVolume(Audio::AudioChannelType::Music, 0.4f);
    ASSERT_TRUE(Tap("ButtonSettings"));
    ASSERT_TRUE(Tap("ButtonSound"));
    EXPECT_TRUE(audio.Muted());
    EXPECT_FLOAT_EQ(audio.Volume(Audio::AudioChannelType::Music), 0.4f);
    ASSERT_TRUE(Tap("ButtonSound"));
    EXPECT_FALSE(audio.Muted());
}

// Every text at least 14 points, every control at least 44 points square, as laid out.
TEST_F(ScreensWalkTest, TextsAndTouchTargetsKeepTheirMinimumSizes) {
    LoadUIScene();
    std::vector<Engine::UI::Text*> texts;
    app.Scenes().FindObjectsOfType<Engine::UI::Text>(texts, true);
    ASSERT_FALSE(texts.empty());
    for (auto* t : texts) {
        EXPECT_GE(t->FontSize(), 14) << t->Object().Name();
        EXPECT_GE(t->MinFontSize(), 14) << t->Object().Name();
    }
    for (const auto& c : std::vector<const char*>{"", "ButtonSettings", "ButtonStore"}) {
        if (*c != '\0') {
            ASSERT_TRUE(Tap(c));
        }
        for (const auto& w : WidgetQuery::Dump()) {
            if (w["type"] != "Button") continue;
            EXPECT_GE(w["rect"][2].get<float>(), 44) << w["name"];
            EXPECT_GE(w["rect"][3].get<float>(), 44) << w["name"];
        }
        if (*c != '\0') {
            ASSERT_TRUE(Tap("HomeButton"));
        }
    }
}

class SpanishScreensTest : public ScreensFixture {
protected:
    SpanishScreensTest() : ScreensFixture(Localization::Language::esp) {}
};

// Spanish runs longer: every visible text still fits its box (best fit, never cut).
TEST_F(SpanishScreensTest, LongerTextsFitTheirBoxes) {
    LoadUIScene();
    auto check = [this](const char* where) {
        std::vector<Engine::UI::Text*> texts;
        app.Scenes().FindObjectsOfType<Engine::UI::Text>(texts, false);
        for (auto* t : texts) {
            if (!t->GetText().empty()) {
                EXPECT_FALSE(t->Truncated()) << where << ": " << t->GetText();
            }
        }
    };
    EXPECT_TRUE(View().texts.contains("Camino de trofeos"));
    check("home");
    for (const auto& c : Navigation) {
        ASSERT_TRUE(Tap(c.button));
        check(c.screen);
        ASSERT_TRUE(Tap("PreviousScreenButton"));
    }
}

}  // namespace
