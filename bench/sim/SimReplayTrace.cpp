// sim_replay_trace OUTDIR: writes the catch-up scenarios as umbrak-sim inputs and a trace of each
// scenario's three-day catch-up, so two builds of the simulation can be compared byte for byte
// (compare-replays.sh). Per scenario, in OUTDIR/<name>/:
//   title.json    the title data (key -> document text)
//   actions.json  the actions that made the save, from a new player
//   save.json     the user data of that save
//   dates.txt     start, saved, catch-up and an hour later (yyyyMMddHHmmss), one a line
//   trace.txt     every gate event of the catch-up in order (attacks with their kills, summons,
//                 unsummons) and, at each turn's start, the state of every gate holding a demon
// The default content is found wherever the program starts (bench/BenchContent.h).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/umbrak-sim/ReplaySession.h"
#include "apps/umbrak-sim/SimDate.h"
#include "bench/sim/CatchUpScenarios.h"
#include "data/records/TitleDataLayout.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/core/GameplayLog.h"
#include "gameplay/demons/Demon.h"
#include "gameplay/gates/GoH.h"

namespace {

using Gameplay::GameTurnManager;
using Gameplay::Detail::Demon;
using Gameplay::Detail::GoH;
using Gameplay::Detail::GoHSlot;

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

nlohmann::ordered_json ActionJson(const Actions::TimedAction& action) {
    nlohmann::ordered_json ids = nlohmann::ordered_json::object();
    switch (action.Kind) {
        case Actions::TimedActionKind::Summon:
            ids["goh"] = action.GoH;
            ids["slot"] = action.Slot;
            ids["demon"] = action.Demon;
            break;
        case Actions::TimedActionKind::Tech:
            ids["demon"] = action.Demon;
            ids["tech"] = action.Tech;
            break;
        default: std::fprintf(stderr, "sim_replay_trace: no writer for this action\n"); std::exit(1);
    }
    nlohmann::ordered_json entry;
    entry["at"] = Simulator::SimDate::ToCompact(std::get<Utility::DateTime>(action.At));
    entry[std::string(Actions::TimedActionName(action.Kind))] = std::move(ids);
    return entry;
}

int DemonIdOf(const Demon* demon) { return demon != nullptr ? demon->DemonId() : -1; }

// The catch-up of `s` three days after its save, traced into `out`.
bool Trace(const SimBench::Scenario& s, std::ofstream& out) {
    Simulator::ReplaySession session;
    Simulator::ReplaySettings settings;
    settings.Now = s.saved.AddDays(3);
    session.Open(settings);
    long turn = 0;
    GameTurnManager::OnFastForwardStart.Add([&](int) {
        for (GoH* gate : session.DataManager().GatesOfHell()) {
            gate->OnDemonAttacked.Add([&out, &turn](const OnDemonAttackInfo& info) {
                out << turn << " attack " << info.goh->Id() << ' ' << DemonIdOf(info.demon) << ' ' << info.kills << ' '
                    << info.isAcceleratedAttack << '\n';
            });
            gate->OnDemonSummoned.Add([&out, &turn](GoH& goh, GoHSlot&, Demon& demon) {
                out << turn << " summon " << goh.Id() << ' ' << demon.DemonId() << '\n';
            });
            gate->OnDemonUnsummoned.Add([&out, &turn](GoH& goh, GoHSlot&, Demon& demon) {
                out << turn << " unsummon " << goh.Id() << ' ' << demon.DemonId() << '\n';
            });
        }
    });
    // Subscribed before every game object: the state the previous turn left.
    GameTurnManager::OnTurnStartPhase.Add([&] {
        ++turn;
        for (const GoH* gate : session.DataManager().GatesOfHell()) {
            if (!gate->HasSummonedDemons()) continue;
            out << turn << " gate " << gate->Id() << ' ' << gate->CurrentPopulation() << ' ' << gate->Corruption() << ' '
                << gate->Heat() << ' ' << gate->CurrentTechIndex();
            for (const GoHSlot* slot : gate->SlotList()) {
                const auto& stats = slot->DemonActiveStats();
                out << " | " << DemonIdOf(slot->CurrentDemon()) << ' ' << stats.DestructionA() << ' ' << stats.CorruptionA()
                    << ' ' << slot->TurnsSinceSummon() << ' ' << slot->Ready() << ' ' << slot->TechManager().AppliedTechs().size();
            }
            out << '\n';
        }
    });
    auto meta = s.meta;
    auto player = s.player;
    if (!session.Load(std::move(meta), std::move(player))) return false;
    for (const GoH* gate : session.DataManager().GatesOfHell()) {
        out << "end " << gate->Id() << ' ' << static_cast<int>(gate->State()) << ' ' << gate->CurrentPopulation() << ' '
            << gate->Corruption() << ' ' << gate->Heat() << ' ' << gate->CurrentReward() << '\n';
    }
    return static_cast<bool>(out);
}

bool Write(const std::filesystem::path& dir, const SimBench::Scenario& s) {
    std::filesystem::create_directories(dir);
    nlohmann::ordered_json title = nlohmann::ordered_json::object();
    for (const auto& [key, text] : InGameData::TitleDataLayout::WriteMetaData(s.meta)) title[key] = text;
    nlohmann::ordered_json actions = nlohmann::ordered_json::array();
    for (const auto& action : s.actions) actions.push_back(ActionJson(action));
    nlohmann::ordered_json save = nlohmann::ordered_json::object();
    for (const auto& [key, value] : s.userData) save[key] = value;
    const std::string dates = Simulator::SimDate::ToCompact(s.start) + '\n' + Simulator::SimDate::ToCompact(s.saved) +
                              '\n' + Simulator::SimDate::ToCompact(s.saved.AddDays(3)) + '\n' +
                              Simulator::SimDate::ToCompact(s.saved.AddDays(3).AddHours(1)) + '\n';
    if (!WriteText(dir / "title.json", title.dump(1)) || !WriteText(dir / "actions.json", actions.dump(1)) ||
        !WriteText(dir / "save.json", save.dump(1)) || !WriteText(dir / "dates.txt", dates)) {
        return false;
    }
    std::ofstream trace(dir / "trace.txt", std::ios::binary);
    return Trace(s, trace);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sim_replay_trace OUTDIR\n");
        return 2;
    }
    BenchSupport::RequireContent("sim_replay_trace");
    Gameplay::GameplayLog::SetSilent();
    const std::filesystem::path out(argv[1]);
    if (!Write(out / "midgame", SimBench::DefaultContentMidGame()) || !Write(out / "stress", SimBench::StressWorld())) {
        std::fprintf(stderr, "sim_replay_trace: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
