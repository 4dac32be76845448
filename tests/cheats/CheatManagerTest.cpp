// The test console's commands on the game's main scene (real data, clock and embedded
// backend): the answers of each command and its refusals, the gate reset with its question,
// and the start-up log of the clock's fast-forward.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cheats/CheatManager.h"
#include "cheats/GoHCheat.h"
#include "data/registries/PlayerObjects.h"
#include "engine/core/MemoryDeviceSettings.h"
#include "gameplay/demons/Demon.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/gates/GoHSlot.h"
#include "gameplay/gates/MetaGoH.h"
#include "gameplay/zones/MapZone.h"
#include "tests/support/EconomyScene.h"
#include "ui/debug/TestCanvas.h"

namespace {

// Feeds command lines straight to the cheat manager and checks its output text together with the
// effect on the gates, the turn clock, the device settings and the recorded backend operations.
// The scene gets the manager and the start-up log as components, and the fixture keeps plain
// pointers to them. Start brings in the game data, so a command that looks up gates has to come
// after it. A gate reset takes two lines, the command and then an id; AwaitingAnswer tells which
// of the two the next line will be taken for.
class CheatManagerTest : public GameTesting::EconomyScene {
protected:
    // Set in the constructor because gtest runs it before SetUp, so the base fixture sees the flag
    // however early it builds the scene.
    CheatManagerTest() { withGameClock = true; }

    void AddComponents(Engine::Scene& scene) override {
        auto& debug = scene.CreateObject("Debug");
        cheats = &debug.AddComponent<Cheats::CheatManager>();
        startLog = &debug.AddComponent<Utility::TestCanvas>();
    }
    // Binds the settings interface to the fixture's own in-memory object, so a test can read back
    // what the "rftue" command stored.
    void Register(Engine::WaspContainer& container) override { container.SetValue<Engine::IDeviceSettings>(&settings); }

    // The list is a copy, but its pointers lead to the live gates, so changes made through them
    // are seen by the commands.
    std::vector<Gameplay::Detail::GoH*> Gates() const { return dataManager->GatesOfHell(); }

    // Kills in every zone, a demon in the first slot, corruption: something to reset.
    void Dirty(Gameplay::Detail::GoH& gate) {
        for (Gameplay::Detail::MapZone* zone : gate.MapZones()) zone->SetKills(123);
        gate.SetCorruption(77);
        // A fatal assertion leaves only this helper, so the caller has to check HasFatalFailure
        // afterwards.
        ASSERT_FALSE(gate.SlotList().empty());
        // Takes the first demon that the slot accepts. If none fits, the slot stays empty without
        // a failure here, which is why the reset test checks CurrentDemon itself.
        for (Gameplay::Detail::Demon* demon : dataManager->playerObjects()->Demons())
            if (gate.SlotList().front()->IsDemonValid(demon)) {
                gate.SlotList().front()->AssignDemon(demon);
                break;
            }
    }
    // Sums over all zones, so two zones dirtied with 123 kills each give 246.
    static int Kills(const Gameplay::Detail::GoH& gate) {
        int kills = 0;
        for (const Gameplay::Detail::MapZone* zone : gate.MapZones()) kills += zone->Deaths();
        return kills;
    }

    // Counts the operations recorded from index from onwards whose text contains "UpdateUserData".
    // Take from as the size of the operation list before the step under test: with 40 recorded,
    // counting begins at entry 40.
    int SavesSince(std::size_t from) const {
        const std::vector<std::string> ops = OperationsSince(from);
        return static_cast<int>(std::count_if(ops.begin(), ops.end(), [](const std::string& op) {
            return op.find("UpdateUserData") != std::string::npos;
        }));
    }

    Engine::MemoryDeviceSettings settings;
    Cheats::CheatManager* cheats = nullptr;
    Utility::TestCanvas* startLog = nullptr;
};

TEST_F(CheatManagerTest, CommandsAnswerAndRefuse) {
    // Before the data: a gate reset has nothing to look in.
    cheats->DoCheat("rg_anything");
    EXPECT_EQ(cheats->CheatOutput(), Cheats::CheatManager::NoGameDataText);
    Start();
    // A fatal assertion inside Start returns only from Start, so the test has to stop itself here.
    ASSERT_FALSE(HasFatalFailure());
    auto* clock = Gameplay::GameTurnManager::Instance;
    ASSERT_NE(clock, nullptr);
    struct Case {
        const char* input;
        std::string output;
    };
    // Commands are case-sensitive, and what follows the "_" is the argument: "s+" ignores it,
    // while "rg" treats an empty one like a missing one. The order matters too, since "s+_extra"
    // is the last clock command and leaves the duration at 1 for the check below.
    const Case cases[] = {
        {"s+", "Turn duration set to: 1 second"},
        {"s-", "Turn duration set to: 60 seconds"},
        {"s+_extra", "Turn duration set to: 1 second"},
        {"fly", "Invalid Cheat"},
        {"", "Invalid Cheat"},
        {"S+", "Invalid Cheat"},
        {"rg", Cheats::CheatManager::GateNameMissingText},
        {"rg_", Cheats::CheatManager::GateNameMissingText},
        {"rg_Nowhere", "No Gate of hell with name Nowhere"},
        {"rftue", "FTUE Progress Reset, please restart the app. \n Playfab data must be reseted manually."},
    };
    for (const Case& c : cases) {
        cheats->DoCheat(c.input);
        EXPECT_EQ(cheats->CheatOutput(), c.output) << '"' << c.input << '"';
        EXPECT_FALSE(cheats->AwaitingAnswer()) << c.input;
    }
    // Refused lines are logged as well: ten cases plus the "rg_anything" sent before Start make
    // 11.
    EXPECT_EQ(log.Count(Cheats::CheatManager::CheaterLog), std::size(cases) + 1);
    EXPECT_EQ(clock->ConfiguredTurnDuration(), 1);
    // The fallback 5 differs from both expected values, so a key that was never written fails the
    // check instead of passing by default.
    EXPECT_EQ(settings.GetInt(Cheats::CheatManager::FtueCheckpointKey, 5), -1);
    EXPECT_EQ(settings.GetInt(Cheats::CheatManager::FtueCompletedKey, 5), 0);
    cheats->DoCheat("s-");
    EXPECT_EQ(clock->ConfiguredTurnDuration(), 60);
}

TEST_F(CheatManagerTest, AGateResetAsksForTheIdAndResetsThatGate) {
    Start();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<Gameplay::Detail::GoH*> gates = Gates();
    // Two gates are needed to show that a reset touches the chosen one and leaves the other alone.
    ASSERT_GE(gates.size(), 2u);
    Gameplay::Detail::GoH& named = *gates[0];
    Gameplay::Detail::GoH& other = *gates[1];
    const std::string name = named.MetaData().Name();
    Dirty(named);
    Dirty(other);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NE(other.SlotList().front()->CurrentDemon(), nullptr) << "a demon to unsummon";

    // The question lists the gates of that name with their ids (names may hold "_").
    cheats->DoCheat("rg_" + name);
    ASSERT_TRUE(cheats->AwaitingAnswer());
    // One line is expected after the question, so this also relies on no other gate of the default
    // content having the same name.
    EXPECT_EQ(cheats->CheatOutput(),
              std::string(Cheats::GoHCheat::ChooseGateText) + "\n- " + name + " => " + std::to_string(named.Id()));

    // Not a number: the command ends, nothing changed.
    cheats->DoCheat("first");
    EXPECT_EQ(cheats->CheatOutput(), "Invalid goh Id");
    EXPECT_FALSE(cheats->AwaitingAnswer());
    EXPECT_EQ(named.Corruption(), 77);

    // An id that is no gate's.
    cheats->DoCheat("rg_" + name);
    cheats->DoCheat("987654");
    EXPECT_EQ(cheats->CheatOutput(), "Invalid goh Id");

    // Any gate's id is taken, listed or not; the reset is saved by the save routine.
    cheats->DoCheat("rg_" + name);
    // Taken after the question and before the answer, so that saves made earlier are not mistaken
    // for the one the reset causes.
    const std::size_t from = faults->Operations().size();
    // Spaces around the number are accepted: " 42 " is read as 42.
    cheats->DoCheat(" " + std::to_string(other.Id()) + " ");
    EXPECT_EQ(cheats->CheatOutput(), "Gate of hell: " + other.MetaData().Name() +
                                         " \n kills reset, demons unsummoned \n Corruption reset, demons unsummoned");
    EXPECT_FALSE(cheats->AwaitingAnswer());
    EXPECT_EQ(other.Corruption(), 0);
    EXPECT_EQ(Kills(other), 0);
    for (const Gameplay::Detail::GoHSlot* slot : other.SlotList()) EXPECT_EQ(slot->CurrentDemon(), nullptr);
    EXPECT_EQ(named.Corruption(), 77) << "only the chosen gate";
    EXPECT_GT(Kills(named), 0);
    // The save need not have happened when DoCheat returns, so the scene is run until the
    // operation is recorded.
    ASSERT_TRUE(RunUntil([&] { return SavesSince(from) >= 1; }));

    // The next line is a command again.
    cheats->DoCheat("s+");
    EXPECT_EQ(cheats->CheatOutput(), "Turn duration set to: 1 second");
}

TEST_F(CheatManagerTest, AGateResetListsEveryGateOfThatName) {
    // The title's gates (imported with the first login), the second one renamed after the first.
    LogIn();
    ASSERT_FALSE(HasFatalFailure());
    std::ifstream in("content/title/goh.json");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json gates = nlohmann::json::parse(text.str());
    // The content may be an array or an object whose first member holds the list. Being a
    // reference, list renames the gate inside gates, which is then sent whole.
    nlohmann::json& list = gates.is_array() ? gates : gates.begin().value();
    ASSERT_GE(list.size(), 2u);
    const std::string name = list[0]["name"];
    list[1]["name"] = name;
    // Has to come before Start, so that the game loads the renamed gates. The value is sent as
    // JSON text, not as nested JSON.
    const nlohmann::json reply = OperatorCall("/Admin/SetTitleData", {{"Key", "goh"}, {"Value", gates.dump()}});
    ASSERT_EQ(reply.value("code", 0), 200) << reply.dump();
    Start();
    ASSERT_FALSE(HasFatalFailure());
    std::vector<int> ids;
    // The ids are gathered in the order of Gates, and the question is expected to list the gates
    // in that same order.
    for (Gameplay::Detail::GoH* gate : Gates())
        if (gate->MetaData().Name() == name) ids.push_back(gate->Id());
    ASSERT_EQ(ids.size(), 2u) << "both gates are in play";

    cheats->DoCheat("rg_" + name);
    std::string expected = Cheats::GoHCheat::ChooseGateText;
    for (int id : ids) expected += "\n- " + name + " => " + std::to_string(id);
    EXPECT_EQ(cheats->CheatOutput(), expected);
    cheats->DoCheat(std::to_string(ids[1]));
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test; any other text gives npos.
    EXPECT_EQ(cheats->CheatOutput().rfind("Gate of hell: " + name, 0), 0u) << cheats->CheatOutput();
}

TEST_F(CheatManagerTest, CancelDropsTheQuestionAndANewCommandReplacesIt) {
    Start();
    ASSERT_FALSE(HasFatalFailure());
    const std::string name = Gates().front()->MetaData().Name();
    cheats->DoCheat("rg_" + name);
    ASSERT_TRUE(cheats->AwaitingAnswer());
    cheats->Cancel();
    EXPECT_FALSE(cheats->AwaitingAnswer());
    EXPECT_EQ(cheats->CheatOutput(), "<i>Enter Cheat</i>");
    // The id typed now is a command, not an answer.
    cheats->DoCheat(std::to_string(Gates().front()->Id()));
    EXPECT_EQ(cheats->CheatOutput(), "Invalid Cheat");

    // A command typed while a question waits is taken as the answer.
    cheats->DoCheat("rg_" + name);
    cheats->DoCheat("s+");
    // "s+" is a valid command on its own, so this refusal shows that the line went to the waiting
    // question.
    EXPECT_EQ(cheats->CheatOutput(), "Invalid goh Id");
}

TEST_F(CheatManagerTest, TheStartUpLogTellsHowLongTheFastForwardTook) {
    EXPECT_EQ(startLog->totalMessage, "Debug:  \n Waiting for playfab");
    Start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(
        RunUntil([&] { return startLog->totalMessage.find("Total time taken in seconds: ") != std::string::npos; }));
    const std::string& text = startLog->totalMessage;
    // A new player's first start replays the longest stretch.
    const int minutes = Gameplay::GameTurnManager::MaxFastForwardDays * 24 * 60;
    EXPECT_NE(text.find(" \n FastForwarding <color=red>" + std::to_string(minutes) + "</color> minutes"),
              std::string::npos)
        << text;
    const auto starting = text.find(" \n Starting Fast Forward at: ");
    const auto ended = text.find(" \n Fast forward ended at: ");
    ASSERT_NE(starting, std::string::npos);
    ASSERT_NE(ended, std::string::npos);
    // The message only has both lines in the right order if the start was written before the end,
    // so comparing their offsets checks the sequence.
    EXPECT_LT(starting, ended);
    EXPECT_NE(text.find(" \n Wall clock: "), std::string::npos);
    EXPECT_GT(startLog->onFastForwardStartTime, 0.0f);
}

}  // namespace
