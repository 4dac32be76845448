/*
 * Turns a finished ReplaySummary into two reports, JSON for programs and text for people. Both
 * read the same plain fields and change nothing, so they can be called in any order. They differ
 * in coverage: the JSON lists every gate, while the text uses Noteworthy to leave out gates this
 * replay had no part in and gives their number at the end.
 */
#include "apps/umbrak-sim/ReplaySummary.h"

#include <fmt/core.h>

#include "apps/umbrak-sim/SimDate.h"

namespace Simulator {

// Picks the gates worth a line in the text. The three names must match the strings GoHStateName
// gives, which the session copies into State. A gate in another state still shows if the replay
// killed there, such as one destroyed on the way.
bool GateSummary::Noteworthy() const {
    if (State == "created" || State == "open" || State == "closed") return true;
    return KillsDuringReplay > 0;
}

nlohmann::ordered_json ReplaySummary::ToJson() const {
    using json = nlohmann::ordered_json;
    // The ordered variant keeps keys in the order they are added, so the order of these statements
    // is the order of the output.
    json root = json::object();
    root["now"] = SimDate::ToCompact(Now);
    root["until"] = SimDate::ToCompact(Until);
    // Null marks a player without an earlier save, so a reader need not recognize a special date.
    root["lastSaveBefore"] = HasSaveBefore() ? json(SimDate::ToCompact(LastSaveBefore)) : json(nullptr);
    root["turnSeconds"] = TurnSeconds;
    // The total is derived here: with 60-second turns, three days caught up is 4320 turns, and one
    // live hour adds 60 for 4380.
    root["turns"] = json{{"fastForward", FastForwardTurns}, {"live", LiveTurns}, {"total", FastForwardTurns + LiveTurns}};

    json refusals = json::array();
    for (const auto& r : Refusals)
        refusals.push_back(json{{"index", r.Index}, {"at", SimDate::ToCompact(r.At)}, {"action", r.Action}, {"reason", r.Reason}});
    // The refused count is the length of the list beside it, so the two cannot disagree.
    root["actions"] = json{{"performed", ActionsPerformed}, {"refused", Refusals.size()}, {"refusals", refusals}};
    root["saves"] = Saves;

    root["player"] = json{{"level", PlayerLevel},
                          {"experience", PlayerXP},
                          {"soulsCollected", SoulsCollected},
                          {"gohsAnihilated", GohsAnihilated}};
    root["killsDuringReplay"] = KillsDuringReplay;
    // These are sums of prices, not balances; no wallet was checked against them.
    root["economy"] = json{{"goldCollected", Economy.GoldCollected},
                           {"rubiesSpent", Economy.RubiesSpent},
                           {"manaSpent", Economy.ManaSpent},
                           {"levelUpCards", Economy.LevelUpCards},
                           {"levelUpCurrency", Economy.LevelUpCurrency}};

    // No gate is filtered out here, unlike in the text.
    json gates = json::array();
    for (const auto& g : Gates) {
        // The slots are completed first because the gate's object takes a copy of the array.
        json slots = json::array();
        for (const auto& s : g.Slots)
            slots.push_back(json{{"demon", s.Demon}, {"demonLevel", s.DemonLevel}, {"turnsSinceSummon", s.TurnsSinceSummon},
                                 {"ready", s.Ready}});
        gates.push_back(json{{"id", g.Id},
                             {"name", g.Name},
                             {"englishName", g.EnglishName},
                             {"state", g.State},
                             {"initialPopulation", g.InitialPopulation},
                             {"currentPopulation", g.CurrentPopulation},
                             {"kills", g.Kills},
                             {"killsDuringReplay", g.KillsDuringReplay},
                             {"corruption", g.Corruption},
                             {"corruptionCap", g.CorruptionCap},
                             {"heat", g.Heat},
                             {"heatCap", g.HeatCap},
                             {"techIndex", g.TechIndex},
                             {"techCount", g.TechCount},
                             {"reward", g.Reward},
                             {"rewardClaimed", g.RewardClaimed},
                             {"playerLevel", g.PlayerLevel},
                             {"slots", slots}});
    }
    root["gates"] = gates;
    return root;
}

// Builds the report from top to bottom: period and turns, actions with their refusals, player and
// prices, then the gates.
std::string ReplaySummary::ToText() const {
    std::string text;
    text += fmt::format("Replay {} -> {} ({}-second turns)\n", SimDate::ToText(Now), SimDate::ToText(Until), TurnSeconds);
    // The catch-up never reaches back more than three days: a new player's world, without a save,
    // replays those three days of turns (the gates were open before the first start).
    const bool capped = !HasSaveBefore() || Now - LastSaveBefore > ::Utility::TimeSpan(3, 0, 0, 0);
    // A missing save must be tested first, because `capped` is true for it as well and that branch
    // would print a save date. The comparison is strict: a save four days old is capped, one
    // exactly three days old is not.
    text += fmt::format("  turns: {} caught up from {}, {} live\n", FastForwardTurns,
                        !HasSaveBefore() ? std::string("no save: a new player's world replays the capped 3 days before the start")
                        : capped        ? fmt::format("the save of {}, capped at the 3 days before the start", SimDate::ToText(LastSaveBefore))
                                        : fmt::format("the save of {}", SimDate::ToText(LastSaveBefore)),
                        LiveTurns);
    text += fmt::format("  actions: {} performed, {} refused; {} saves written (the periodic ones included)\n",
                        ActionsPerformed, Refusals.size(), Saves);
    for (const auto& r : Refusals)
        text += fmt::format("    refused #{} {} at {}: {}\n", r.Index, r.Action, SimDate::ToText(r.At), r.Reason);
    text += fmt::format("Player: level {}, {} XP, {} souls collected, {} gates annihilated\n", PlayerLevel, PlayerXP,
                        SoulsCollected, GohsAnihilated);
    text += fmt::format("  kills during the replay: {}\n", KillsDuringReplay);
    text += fmt::format("  prices: {} gold collected, {} rubies, {} mana, {} cards and {} currency for level-ups\n",
                        Economy.GoldCollected, Economy.RubiesSpent, Economy.ManaSpent, Economy.LevelUpCards,
                        Economy.LevelUpCurrency);
    // Counts the gates skipped below, so the closing line can account for them.
    int hidden = 0;
    text += "Gates:\n";
    for (const auto& g : Gates) {
        if (!g.Noteworthy()) {
            ++hidden;
            continue;
        }
        // Shows the English name with the game's own name in brackets, or the latter alone when no
        // translation was found.
        const std::string name = g.EnglishName.empty() ? g.Name : fmt::format("{} ({})", g.EnglishName, g.Name);
        text += fmt::format("  #{} {} [{}] population {}/{} ({} killed, {} by this replay), corruption {}/{}, heat {}/{}, techs {}/{}",
                            g.Id, name, g.State, g.CurrentPopulation, g.InitialPopulation, g.Kills, g.KillsDuringReplay,
                            g.Corruption, g.CorruptionCap, g.Heat, g.HeatCap, g.TechIndex, g.TechCount);
        // A gate with no reward gets no reward text, so the claimed mark cannot appear without
        // one.
        if (!g.Reward.empty()) text += fmt::format(", reward {}{}", g.Reward, g.RewardClaimed ? " (claimed)" : "");
        text += "\n    slots:";
        for (const auto& s : g.Slots) {
            // A negative demon number means the slot is empty; 0 and above is printed as a demon.
            if (s.Demon < 0) {
                text += " [empty]";
            } else {
                text += fmt::format(" [demon {} L{}, {} turns{}]", s.Demon, s.DemonLevel, s.TurnsSinceSummon,
                                    s.Ready ? ", ready" : "");
            }
        }
        text += "\n";
    }
    // Left out when nothing was skipped.
    if (hidden > 0) text += fmt::format("  ({} more gates queued or destroyed, untouched by this replay)\n", hidden);
    return text;
}

}  // namespace Simulator
