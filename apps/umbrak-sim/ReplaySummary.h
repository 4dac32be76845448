// ReplaySummary: what a replay did and where it left the world: turns replayed, the actions
// performed and refused, the player's level and statistics, the prices the screens would have
// charged, and every gate's state, population, corruption, heat, tech progress, reward and slots.
//
// Plain record filled by ReplaySession; any thread. ToJson is the --summary file; ToText the
// readable report printed on stdout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/DateTime.h"

namespace Simulator {

struct SlotSummary {
    int Demon = -1;  // meta id, -1 for an empty slot
    int DemonLevel = 0;
    int TurnsSinceSummon = 0;
    bool Ready = false;
};

struct GateSummary {
    int Id = 0;
    std::string Name;         // the localization key of the gate's name
    std::string EnglishName;  // its English text, empty when the localization has none
    std::string State;  // queued, created, open, closed, destroyed
    int InitialPopulation = 0;
    int CurrentPopulation = 0;
    int Kills = 0;              // deaths over all the gate's zones
    int KillsDuringReplay = 0;  // of which this replay's attacks
    int Corruption = 0;
    int CorruptionCap = 0;
    int Heat = 0;
    int HeatCap = 0;
    int TechIndex = 0;  // gate techs unlocked so far
    int TechCount = 0;
    std::string Reward;  // the reward earned so far, "" for none
    bool RewardClaimed = false;
    int PlayerLevel = -1;
    std::vector<SlotSummary> Slots;

    // Anything to show: the gate is on the map, or this replay touched it.
    bool Noteworthy() const;
};

struct ActionRefusal {
    int Index = 0;
    Utility::DateTime At;
    std::string Action;
    std::string Reason;
};

// What the screens would have charged or granted for the actions performed; the simulator keeps
// no wallet, so nothing is refused for want of currency.
struct EconomySummary {
    int64_t GoldCollected = 0;   // collecting finished demons, and the gold an acceleration grants
    int64_t RubiesSpent = 0;     // accelerations
    int64_t ManaSpent = 0;       // techs bought
    int64_t LevelUpCards = 0;    // demon cards spent on level-ups
    int64_t LevelUpCurrency = 0;  // the level table's currency (gold by default) spent on level-ups
};

struct ReplaySummary {
    Utility::DateTime Now;
    Utility::DateTime Until;
    Utility::DateTime LastSaveBefore;  // the loaded save's date (the earliest date for a new player)
    int TurnSeconds = 60;
    int FastForwardTurns = 0;
    int LiveTurns = 0;
    int ActionsPerformed = 0;
    std::vector<ActionRefusal> Refusals;
    int Saves = 0;  // saves written: the periodic ones, the actions' and the final one

    int PlayerLevel = 0;
    int PlayerXP = 0;
    uint64_t SoulsCollected = 0;
    int GohsAnihilated = 0;
    int64_t KillsDuringReplay = 0;
    EconomySummary Economy;
    std::vector<GateSummary> Gates;

    bool HasSaveBefore() const { return LastSaveBefore != Utility::DateTime::MinValue(); }
    nlohmann::ordered_json ToJson() const;
    std::string ToText() const;
};

}  // namespace Simulator
