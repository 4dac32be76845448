// The game as a player first meets it, in offscreen mode through the real program: start-up on
// the embedded backend, the terms accepted, every navigation button of the home screen tapped
// and left with its back button, a dump and a screenshot of each step. The dumps say which screen
// is shown and where its widgets are; the screenshot's pixels show the widgets are drawn there.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/TempDirectory.h"

namespace {

using nlohmann::json;

struct Destination {
    const char* button;
    const char* screen;
};

// Every button of the home screen's navigation bar and the screen it opens.
constexpr Destination Destinations[] = {
    {"ButtonStore", "UIStoreScreen"},           {"ButtonDemons", "DemonScreenManager"},
    {"ButtonPlayer", "PlayerScreen"},           {"ButtonChallenges", "UIChallengesScreen"},
    {"ButtonTrophyRoad", "UITrophyRoadScreen"}, {"ButtonLeaderboards", "UILeaderboardsScreen"},
    {"ButtonSettings", "UISettingsScreen"},
};

// One walk of seconds of rendering, read by the test below.
class ScreensWalkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new UmbrakTesting::TempDirectory("umbrak-screens");
        std::string output;
        exitCode = RunGame("1080x1920", output);
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override { ASSERT_EQ(exitCode, 0) << Output(); }

    static std::string Path(const std::string& name) { return (dir->Path() / name).string(); }
    static std::string Output() {
        std::ifstream in(Path("program.out"));
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The walk as a script of UI steps: a step waits for what a player would wait for.
    static json Walk() {
        json steps = json::array();
        steps.push_back({{"waitFor", {{"name", "ButtonAccept"}, {"seconds", 60}}}});
        steps.push_back({{"wait", 0.5}});  // the popup's buttons ignore taps while it opens
        steps.push_back({{"tap", {{"name", "ButtonAccept"}}}});
        for (const auto& d : Destinations) {
            steps.push_back({{"tap", {{"name", d.button}}}});
            steps.push_back({{"waitFor", {{"screen", d.screen}, {"seconds", 5}}}});
            steps.push_back({{"wait", 0.4}});  // the screen's entrance
            steps.push_back({{"dump", Path(std::string(d.screen) + ".json")}});
            steps.push_back({{"tap", {{"name", "PreviousScreenButton"}, {"screen", d.screen}}}});
            steps.push_back({{"waitFor", {{"name", "ButtonStore"}, {"seconds", 5}}}});
            steps.push_back({{"wait", 0.4}});  // the screen's exit
        }
        steps.push_back({{"wait", 0.5}});
        steps.push_back({{"dump", Path("home.json")}});
        steps.push_back({{"screenshot", Path("home.png")}});
        return steps;
    }

    static int RunGame(const std::string& size, std::string& output) {
        std::ofstream(Path("walk.json")) << Walk().dump(2);
        const std::string command =
            std::string(UMBRAK_GAME_BINARY) + " --video offscreen --backend embedded --run-for 600 --size " + size +
            " --data-dir " + Path("game") + " --script " + Path("walk.json") + " > " + Path("program.out") + " 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(Path("program.out"));
        std::ostringstream text;
        text << in.rdbuf();
        output = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static json Load(const std::string& path) {
        std::ifstream in(path);
        return json::parse(in, nullptr, false);
    }
    static const json* Widget(const json& dump, const std::string& name) {
        for (const auto& w : dump)
            if (w["name"] == name) return &w;
        return nullptr;
    }

    static inline UmbrakTesting::TempDirectory* dir = nullptr;
    static inline int exitCode = -1;
};

// The pixel at a logical point of a screenshot taken at `scale` pixels per point.
SDL_Color PixelAt(SDL_Surface* image, float x, float y, float scale) {
    SDL_Color c{};
    const int px = static_cast<int>(x * scale);
    const int py = static_cast<int>(y * scale);
    const auto* row = static_cast<const Uint8*>(image->pixels) + py * image->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + px * image->format->BytesPerPixel, image->format->BytesPerPixel);
    SDL_GetRGBA(value, image->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

TEST_F(ScreensWalkTest, EveryNavigationButtonOpensItsScreenBackLeadsHomeAndTheScreenshotMatchesTheDump) {
    for (const auto& d : Destinations) {
        SCOPED_TRACE(d.screen);
        const json dump = Load(Path(std::string(d.screen) + ".json"));
        ASSERT_TRUE(dump.is_array());
        const json* back = Widget(dump, "PreviousScreenButton");
        ASSERT_NE(back, nullptr) << "a screen shows its way back";
        EXPECT_EQ((*back)["screen"], d.screen);
        EXPECT_TRUE((*back)["interactable"].get<bool>());
        // Only the opened screen is up: the home screen's navigation is hidden under it.
        EXPECT_EQ(Widget(dump, "ButtonStore"), nullptr);
        for (const auto& w : dump) {
            const auto screen = w["screen"].get<std::string>();
            EXPECT_TRUE(screen.empty() || screen == d.screen) << w["path"];
        }
    }

    const json home = Load(Path("home.json"));
    for (const auto& d : Destinations) {
        const json* button = Widget(home, d.button);
        ASSERT_NE(button, nullptr) << d.button;
        EXPECT_EQ((*button)["screen"], "HomeScreen");
        EXPECT_TRUE((*button)["interactable"].get<bool>());
        // Touch targets are at least 44 points.
        EXPECT_GE((*button)["rect"][2].get<float>(), 44);
        EXPECT_GE((*button)["rect"][3].get<float>(), 44);
    }
    EXPECT_EQ(Widget(home, "ButtonAccept"), nullptr) << "the terms popup closed on accept";

    // The screenshot shows the panels where the dump puts them.
    SDL_Surface* image = IMG_Load(Path("home.png").c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 1080);
    EXPECT_EQ(image->h, 1920);
    const float scale = 2.0f;  // 1080 pixels for 540 points

    auto brightness = [](SDL_Color c) { return (c.r * 299 + c.g * 587 + c.b * 114) / 1000; };
    // The gold counter is a dark panel over the lighter parchment map: its centre is dark, and
    // its value is drawn in light text inside it.
    const json* gold = Widget(home, "GoldCounter");
    ASSERT_NE(gold, nullptr);
    const auto& r = (*gold)["rect"];
    const float x = r[0].get<float>(), y = r[1].get<float>(), w = r[2].get<float>(), h = r[3].get<float>();
    EXPECT_LT(brightness(PixelAt(image, x + w - 6, y + h / 2, scale)), 60) << "panel background";
    int light = 0;
    for (float px = x + 4; px < x + w - 4; px += 0.5f)
        if (brightness(PixelAt(image, px, y + h / 2, scale)) > 180) ++light;
    EXPECT_GT(light, 3) << "the icon and the number are drawn on the panel";

    // The store button is the ember-gold primary button: orange at its centre line's edge.
    const json* store = Widget(home, "ButtonStore");
    ASSERT_NE(store, nullptr);
    const auto& s = (*store)["rect"];
    const SDL_Color ember = PixelAt(image, s[0].get<float>() + 10, s[1].get<float>() + s[3].get<float>() / 2, scale);
    EXPECT_GT(ember.r, 150);
    EXPECT_LT(ember.b, 90);
    SDL_FreeSurface(image);
}

}  // namespace
