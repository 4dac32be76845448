// The map screen through the real program in offscreen mode: a first start on the embedded
// backend, the terms accepted, the first gate's button waited for and tapped as a scripted
// finger would; the dumps say where the button stood and that the gate screen opened, the
// screenshot's pixels that the button is drawn where the dump puts it.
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

constexpr const char* FirstGateButton = "ButtonOpenGoH_goh_1_name";

class MapScreenScriptTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new UmbrakTesting::TempDirectory("umbrak-mapscreen");
        exitCode = RunGame();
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

    static json Script() {
        json steps = json::array();
        steps.push_back({{"waitFor", {{"name", "ButtonAccept"}, {"seconds", 60}}}});
        steps.push_back({{"wait", 0.5}});
        steps.push_back({{"tap", {{"name", "ButtonAccept"}}}});
        // The button comes with the live clock and pops in.
        steps.push_back({{"waitFor", {{"name", FirstGateButton}, {"seconds", 10}}}});
        steps.push_back({{"wait", 1.0}});
        steps.push_back({{"dump", Path("map.json")}});
        steps.push_back({{"screenshot", Path("map.png")}});
        steps.push_back({{"tap", {{"name", FirstGateButton}}}});
        steps.push_back({{"waitFor", {{"screen", "UIGoHCard"}, {"seconds", 5}}}});
        steps.push_back({{"wait", 0.4}});
        steps.push_back({{"dump", Path("gate.json")}});
        return steps;
    }

    static int RunGame() {
        std::ofstream(Path("script.json")) << Script().dump(2);
        const std::string command = std::string(UMBRAK_GAME_BINARY) +
                                    " --video offscreen --backend embedded --run-for 120 --size 1080x1920 --data-dir " +
                                    Path("game") + " --script " + Path("script.json") + " > " + Path("program.out") +
                                    " 2>&1";
        const int status = std::system(command.c_str());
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

TEST_F(MapScreenScriptTest, TheFirstGatesButtonStandsOnTheMapAndOpensItsGateScreen) {
    const json map = Load(Path("map.json"));
    ASSERT_TRUE(map.is_array());
    const json* button = Widget(map, FirstGateButton);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE((*button)["interactable"].get<bool>());
    // The first gate is open: its countdown is its closing time, and its level badge shows.
    EXPECT_NE((*button)["text"].get<std::string>().find("Closes in "), std::string::npos) << (*button)["text"];
    EXPECT_NE((*button)["text"].get<std::string>().find("Level "), std::string::npos) << (*button)["text"];
    const auto& r = (*button)["rect"];
    const float y = r[1].get<float>(), w = r[2].get<float>(), h = r[3].get<float>();
    EXPECT_GE(w, 44);
    EXPECT_GE(h, 44);
    // Over the map, between the status strip and the navigation.
    EXPECT_GE(y, 100);
    EXPECT_LE(y + h, 960 - 200);

    // The ring is drawn there: a dark vortex with a light rim, not the parchment map.
    const json* ring = nullptr;
    for (const auto& widget : map)
        if (widget["path"].get<std::string>().find(std::string(FirstGateButton) + "/Zoom/Body/Ring") != std::string::npos)
            ring = &widget;
    ASSERT_NE(ring, nullptr);
    SDL_Surface* image = IMG_Load(Path("map.png").c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    const auto& rr = (*ring)["rect"];
    const float scale = 2.0f;
    const int cx = static_cast<int>((rr[0].get<float>() + rr[2].get<float>() / 2) * scale);
    const int cy = static_cast<int>((rr[1].get<float>() + rr[3].get<float>() / 2) * scale);
    SDL_Color c{};
    Uint32 value = 0;
    const auto* row = static_cast<const Uint8*>(image->pixels) + cy * image->pitch;
    std::memcpy(&value, row + cx * image->format->BytesPerPixel, image->format->BytesPerPixel);
    SDL_GetRGBA(value, image->format, &c.r, &c.g, &c.b, &c.a);
    EXPECT_LT((c.r * 299 + c.g * 587 + c.b * 114) / 1000, 60) << "the vortex's dark heart";
    SDL_FreeSurface(image);

    // The tap opened the gate screen and nothing of the map's buttons shows over it.
    const json gate = Load(Path("gate.json"));
    ASSERT_TRUE(gate.is_array());
    const json* back = Widget(gate, "PreviousScreenButton");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ((*back)["screen"], "UIGoHCard");
    EXPECT_EQ(Widget(gate, "ButtonStore"), nullptr);
}

}  // namespace
