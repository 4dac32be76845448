// The gate screen through the real program in offscreen mode, driven by screen steps as a
// finger would: start-up on the embedded backend, the terms accepted, the first gate opened from
// its button on the map, two demons summoned (one by a timed summon, one chosen on the selection
// screen from its slot), the first accelerated through the payment question, then the attack
// overview.
// The dumps say what the screen showed; the backend's SQLite file says what was saved and paid.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/apps/umbrak/GameTestSupport.h"
#include "tests/support/TempDirectory.h"

namespace {

using nlohmann::json;

constexpr const char* GateWalkDevice = "gate-walk";
constexpr const char* FirstGateButton = "ButtonOpenGoH_goh_1_name";

class GateWalkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new UmbrakTesting::TempDirectory("umbrak-gate-walk");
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

    static json Walk() {
        json steps = json::array();
        steps.push_back({{"at", 0}, {"summon", {{"goh", 1}, {"slot", 0}, {"demon", 1}}}});
        steps.push_back({{"waitFor", {{"name", "ButtonAccept"}, {"seconds", 60}}}});
        steps.push_back({{"wait", 0.5}});
        steps.push_back({{"tap", {{"name", "ButtonAccept"}}}});
        // The first gate's button on the map.
        steps.push_back({{"waitFor", {{"name", FirstGateButton}, {"seconds", 10}}}});
        steps.push_back({{"wait", 1}});  // the button's entrance
        steps.push_back({{"tap", {{"name", FirstGateButton}}}});
        steps.push_back({{"waitFor", {{"screen", "UIGoHCard"}, {"seconds", 5}}}});
        steps.push_back({{"wait", 0.4}});
        // The second slot's demon chosen on the selection screen.
        steps.push_back({{"tap", {{"name", "ButtonAssignDemon_1"}}}});
        steps.push_back({{"waitFor", {{"screen", "SelectDemonScreen"}, {"seconds", 5}}}});
        steps.push_back({{"wait", 0.4}});
        steps.push_back({{"tap", {{"name", "SummonPopup_2"}}}});
        steps.push_back({{"wait", 0.3}});
        steps.push_back({{"tap", {{"name", "ButtonSummon"}}}});
        steps.push_back({{"waitFor", {{"screen", "UIGoHCard"}, {"seconds", 5}}}});
        steps.push_back({{"wait", 3}});  // a few one-second turns of attacks
        steps.push_back({{"dump", Path("gate.json")}});
        steps.push_back({{"tap", {{"name", "ButtonAccelerate_0"}}}});
        steps.push_back({{"wait", 0.5}});
        steps.push_back({{"dump", Path("question.json")}});
        steps.push_back({{"tap", {{"name", "ButtonConfirmPayment"}}}});
        steps.push_back({{"wait", 2}});
        steps.push_back({{"dump", Path("accelerated.json")}});
        steps.push_back({{"screenshot", Path("accelerated.png")}});
        // Home, and the attack overview lists the gate with its demon left.
        steps.push_back({{"tap", {{"name", "HomeButton"}}}});
        steps.push_back({{"tap", {{"name", "ButtonAttacks"}}}});
        steps.push_back({{"waitFor", {{"screen", "UIAttackScreen"}, {"seconds", 5}}}});
        steps.push_back({{"wait", 0.4}});
        steps.push_back({{"dump", Path("overview.json")}});
        return steps;
    }

    static int RunGame() {
        std::ofstream(Path("walk.json")) << Walk().dump(2);
        const std::string command =
            std::string(UMBRAK_GAME_BINARY) +
            " --video offscreen --backend embedded --turn-seconds 1 --run-for 120 --size 1080x1920"
            " --device-id " +
            GateWalkDevice + " --data-dir " + Path("game") + " --script " + Path("walk.json") + " > " +
            Path("program.out") + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static json Load(const std::string& name) {
        std::ifstream in(Path(name));
        return json::parse(in, nullptr, false);
    }
    // The index-th visible widget of that name, or null.
    static const json* Widget(const json& dump, const std::string& name, int index = 0) {
        for (const auto& w : dump)
            if (w["name"] == name && index-- == 0) return &w;
        return nullptr;
    }
    // The survivors a "current/initial" text shows (thin spaces between thousands).
    static long Survivors(const json& dump) {
        const json* value = Widget(dump, "PopulationValue");
        if (value == nullptr) return -1;
        std::string digits;
        for (char c : (*value)["text"].get<std::string>()) {
            if (c == '/') break;
            if (c >= '0' && c <= '9') digits += c;
        }
        return digits.empty() ? -1 : std::stol(digits);
    }

    static inline UmbrakTesting::TempDirectory* dir = nullptr;
    static inline int exitCode = -1;
};

TEST_F(GateWalkTest, TheMapsGateButtonOpensTheGateWhoseSlotsShowTheirDemonsAndAnAccelerationIsPaidAndSaved) {
    const json gate = Load("gate.json");
    ASSERT_TRUE(gate.is_array());
    for (int i = 0; i < 3; ++i) {
        const json* slot = Widget(gate, "ButtonAssignDemon_" + std::to_string(i));
        ASSERT_NE(slot, nullptr) << i;
        EXPECT_EQ((*slot)["screen"], "UIGoHCard");
        EXPECT_TRUE((*slot)["interactable"].get<bool>());
        EXPECT_GE((*slot)["rect"][2].get<float>(), 44);
    }
    // Both summoned demons show their countdown and their acceleration; the empty slot neither.
    EXPECT_NE(Widget(gate, "ButtonAccelerate_0"), nullptr);
    EXPECT_NE(Widget(gate, "ButtonAccelerate_1"), nullptr);
    EXPECT_EQ(Widget(gate, "ButtonAccelerate_2"), nullptr);
    const json* countdown = Widget(gate, "Countdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_NE((*countdown)["text"].get<std::string>().find('m'), std::string::npos) << (*countdown)["text"];
    const json* cost = Widget(gate, "Cost");
    ASSERT_NE(cost, nullptr);
    const int rubies = std::stoi((*cost)["text"].get<std::string>());
    EXPECT_GT(rubies, 0);
    const long before = Survivors(gate);
    EXPECT_GT(before, 0);

    // The payment question names the price before anything is spent.
    const json question = Load("question.json");
    const json* prompt = Widget(question, "Prompt");
    ASSERT_NE(prompt, nullptr);
    EXPECT_NE((*prompt)["text"].get<std::string>().find(std::to_string(rubies)), std::string::npos);
    EXPECT_NE(Widget(question, "ButtonConfirmPayment"), nullptr);

    // Accelerated: the demon's whole service fought at once, its slot free, the other still there.
    const json after = Load("accelerated.json");
    EXPECT_EQ(Widget(after, "ButtonAccelerate_0"), nullptr);
    EXPECT_NE(Widget(after, "ButtonAccelerate_1"), nullptr);
    EXPECT_EQ(Widget(after, "ButtonConfirmPayment"), nullptr);
    EXPECT_LT(Survivors(after), before);

    // The overview's card: the gate in progress, its one demon left, the way back in.
    const json overview = Load("overview.json");
    ASSERT_TRUE(overview.is_array());
    const json* enter = Widget(overview, "ButtonEnterGoH");
    ASSERT_NE(enter, nullptr) << "the first gate is in progress";
    EXPECT_EQ((*enter)["screen"], "UIAttackScreen");
    const json* demons = Widget(overview, "SummonedDemons");
    ASSERT_NE(demons, nullptr);
    EXPECT_NE((*demons)["text"].get<std::string>().find("1/3"), std::string::npos) << (*demons)["text"];

    // What the backend keeps: the rubies paid and gold earned, the slots as the screen showed them.
    auto backend = UmbrakGame::Testing::BackendView::Embedded(dir->Path() / "game");
    const std::string ticket = backend.LogIn(GateWalkDevice);
    ASSERT_FALSE(ticket.empty());
    const auto currencies = backend.Currencies(ticket);
    EXPECT_EQ(currencies.at("RU"), 100 - rubies);
    EXPECT_GT(currencies.at("GO"), 350);
    const auto data = backend.UserData(ticket);
    ASSERT_TRUE(data.contains("gohData_0"));
    const json gates = json::parse(data.at("gohData_0"));
    const json& first = gates["goh"][0];
    ASSERT_EQ(first["metaGohId"], 1);
    EXPECT_EQ(first["slots"][0]["currentDemon"], -1);
    EXPECT_EQ(first["slots"][1]["currentDemon"], 2);
}

}  // namespace
