// Support for the simulator's tests: a throw-away folder, a small title written as the
// simulator reads it, and a runner of the real umbrak-sim program.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/records/MetaData.h"
#include "data/records/PlayerGameData.h"
#include "data/records/TitleDataLayout.h"
#include "data/records/UserDataLayout.h"
#include "data/records/DateSerializer.h"

namespace SimTest {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "umbrak-sim-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(const std::string& name) const { return (path / name).string(); }
    std::string Write(const std::string& name, const std::string& text) const {
        const fs::path file = path / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }
    // Every entry of the folder, for checking that nothing was left behind.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path)) names.push_back(entry.path().filename().string());
        return names;
    }
    const fs::path& Path() const { return path; }

private:
    fs::path path;
};

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline Utility::DateTime T0() { return Utility::DateTime(2026, 1, 1, 10, 0); }
inline Utility::DateTime At(int minutesFromT0) { return T0().AddMinutes(minutesFromT0); }
inline std::string Date(int minutesFromT0) { return InGameData::DateSerializer::DateToString(At(minutesFromT0)); }

// A demon of the same values at all 14 levels, 1 gold per turn of service.
inline InGameData::MetaDemonData MakeDemon(int id, int destructionA, int corruptionA, int heatDamage,
                                           std::vector<std::vector<int>> tiers = {}) {
    InGameData::MetaDemonData d;
    d.id = id;
    d.name = "demon_" + std::to_string(id);
    for (auto& tier : tiers) d.metaTechTree.tiers.push_back({std::move(tier)});
    const auto levels = [](auto value) { return std::vector<decltype(value)>(14, value); };
    d.destructionA = levels(destructionA);
    d.destructionB = levels(0);
    d.corruptionA = levels(corruptionA);
    d.corruptionB = levels(0);
    d.corruptionC = levels(0);
    d.goldReward = levels(1.0);
    d.heatDamage = levels(heatDamage);
    d.lifeTimes = levels(10);
    return d;
}

inline InGameData::MetaZoneData MakeZone(std::string id, int population, int defence, std::string squares) {
    InGameData::MetaZoneData z;
    z.id = std::move(id);
    z.squares = std::move(squares);
    z.population = population;
    z.militaryA = defence;
    z.cultureA = defence;
    return z;
}

// Scheduled in minutes from T0; one wave of all its zones from the opening.
inline InGameData::MetaGoHData MakeGate(int id, std::vector<std::string> zones, int createAt, int openAt, int closeAt,
                                        int destroyAt, std::vector<int> techIds = {}) {
    InGameData::MetaGoHData g;
    g.id = id;
    g.name = "goh_" + std::to_string(id);
    g.zones = zones;
    g.timeCreate = Date(createAt);
    g.timeOpen = Date(openAt);
    g.timeClose = Date(closeAt);
    g.timeDestroy = Date(destroyAt);
    g.slots.assign(3, InGameData::MetaGoHSlotData{0, 13, {}});
    g.waves.push_back({zones, Date(openAt)});
    g.corruptionLimitMultiplier = 10.0f;
    g.rewards = {"goh_reward_small", "goh_reward_medium", "goh_reward_big"};
    g.techIds = std::move(techIds);
    return g;
}

inline InGameData::MetaTechData MakeTech(int id, int effectId, int target, int method, int stat, float value, int frequency,
                                         int duration, int cost) {
    InGameData::MetaTechData t;
    t.techID = id;
    t.name = "tech_" + std::to_string(id);
    InGameData::MetaTechEffectData e;
    e.effectId = effectId;
    e.techCost = cost;
    e.targetType = target;
    e.applicationMethod = method;
    e.effectFrequency = frequency;
    e.durationInTurns = duration;
    e.baseEffectValue = value;
    e.techEffectType = stat;
    t.techEffects.push_back(e);
    return t;
}

// A small title: two demons of 10-minute lifetimes with two-tier tech trees and a third that the
// first gate bans from its second slot; gate 1 open since an hour before T0 with two zones, a gate
// tech and a third slot for demons of level 5 and up; gate 2 opening two days later.
inline InGameData::MetaData TinyTitle() {
    InGameData::MetaData meta;
    meta.globalConfig.GoHCorruptionLimit = 100;
    meta.globalConfig.gohStatsMultipliers = {1.0};
    meta.globalConfig.timeFrames = {60, 240};
    meta.globalConfig.multipliersByFrame = {1.0, 0.5};
    meta.demons = {MakeDemon(1, 2, 1, 30, {{101}, {102}}), MakeDemon(2, 1, 2, 30, {{101}, {102}}), MakeDemon(3, 1, 0, 10)};
    meta.zones = {MakeZone("z1", 20000, 1, "A1"), MakeZone("z2", 20000, 2, "B1"), MakeZone("z3", 5000, 0, "C1")};
    meta.goh = {MakeGate(1, {"z1", "z2"}, -120, -60, 24 * 60, 36 * 60, {201}),
                MakeGate(2, {"z3"}, 47 * 60, 48 * 60, 72 * 60, 80 * 60)};
    meta.goh[0].slots[1].bannedDemonIds = {3};
    meta.goh[0].slots[2].minDemonLevel = 5;
    // Demon techs: +2 destruction for 30 turns; x1.5 corruption for 30 turns. Gate tech: corruption
    // growing every 5 turns, without end.
    meta.techs = {MakeTech(101, 1011, 0, 1, 0, 2.0f, 0, 30, 15), MakeTech(102, 1021, 0, 2, 2, 1.5f, 0, 30, 25),
                  MakeTech(201, 2011, 10, 1, 1, 1.0f, 5, 0, 0)};
    return meta;
}

// The small title with zones large enough that gate 1 stays open through every case.
inline InGameData::MetaData SlowTitle() {
    auto meta = TinyTitle();
    for (auto& zone : meta.zones) zone.population = 5'000'000;
    return meta;
}

// The title as a JSON object of key -> document text.
inline std::string TitleFileText(const InGameData::MetaData& meta) {
    nlohmann::ordered_json file = nlohmann::ordered_json::object();
    for (const auto& [key, text] : InGameData::TitleDataLayout::WriteMetaData(meta)) file[key] = text;
    return file.dump(2);
}

// The title as a folder of <key>.json documents.
inline void WriteTitleFolder(const TempDir& dir, const std::string& folder, const InGameData::MetaData& meta) {
    for (const auto& [key, text] : InGameData::TitleDataLayout::WriteMetaData(meta)) dir.Write(folder + "/" + key + ".json", text);
}

inline std::string PlayerFileText(const InGameData::PlayerGameData& player) {
    nlohmann::ordered_json file = nlohmann::ordered_json::object();
    for (const auto& [key, text] : InGameData::UserDataLayout::Split(player)) file[key] = text;
    return file.dump(2);
}

inline InGameData::PlayerGameData PlayerFromFile(const std::string& path) {
    const auto json = nlohmann::json::parse(ReadText(path));
    InGameData::UserDataLayout::UserData data;
    for (const auto& [key, value] : json.items()) data.emplace(key, value.get<std::string>());
    auto player = InGameData::UserDataLayout::Read(data, {});
    EXPECT_TRUE(player.Ok());
    return player.Ok() ? player.Value() : InGameData::PlayerGameData{};
}

struct RunResult {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// Runs the umbrak-sim program built next to this test with the given arguments.
inline RunResult RunSim(const std::vector<std::string>& args, const TempDir& dir) {
    std::string command = "'" UMBRAK_SIM_BINARY "'";
    for (const auto& arg : args) command += " '" + arg + "'";
    const std::string out = dir.File(".stdout");
    const std::string err = dir.File(".stderr");
    command += " >'" + out + "' 2>'" + err + "'";
    const int status = std::system(command.c_str());
    RunResult result;
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.Out = ReadText(out);
    result.Err = ReadText(err);
    std::error_code ec;
    fs::remove(out, ec);
    fs::remove(err, ec);
    return result;
}

}  // namespace SimTest
