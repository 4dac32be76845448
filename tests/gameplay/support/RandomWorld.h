// RandomWorld: a seeded, reproducible world with everything the turns touch: gates in every
// schedule state (opening, closing and being destroyed during the run), waves that change,
// saved deaths, corruption, heat and levels, demons summoned with techs bought, and gate techs
// of all methods. The randomness is the test's; the simulation draws none.
#pragma once

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/gameplay/support/TestWorld.h"

namespace TestSupport {

// Draws a set of meta data, a matching player save, an opening and per-turn actions, each from its
// own generator. RandomMeta and RandomPlayer need the same options, because the saved demons and
// gates use ids from 1 up to these counts. A TestWorld is built from both, PlayRandomOpening then
// fills its slots, and RandomPlayerActions acts between turns. Demons and techs must be at least 1
// and zonesPerGate at most zones, or draws and zone lookups leave their ranges.
struct RandomWorldOptions {
    int gates = 6;
    int demons = 12;
    int zones = 8;
    int techs = 24;
    int zonesPerGate = 3;
};

inline InGameData::MetaData RandomMeta(unsigned seed, const RandomWorldOptions& o = {}) {
    using namespace TestContent;
    // The standard fixes this engine's sequence but leaves the distributions and std::shuffle to
    // the library, so a seed repeats its world only with the same standard library. Adding or
    // moving a draw changes everything drawn after it.
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };

    std::vector<InGameData::MetaTechData> techs;
    for (int t = 1; t <= o.techs; ++t) {
        std::vector<EffectShape> effects;
        const int count = pick(1, 2);
        for (int e = 0; e < count; ++e) {
            EffectShape shape;
            // Unique across techs, since e is only 0 or 1: tech 3 gets 30 and 31.
            shape.effectId = t * 10 + e;
            // Repeated entries are weights: target 10 comes up 3 times in 11, target 0 twice, the
            // others once. The pick(0, 10) below must follow the length of this list.
            const int targets[] = {0, 0, 1, 2, 3, 4, 5, 10, 10, 10, 11};
            shape.target = targets[pick(0, 10)];
            shape.method = pick(0, 2);
            shape.stat = shape.target == 10 ? pick(0, 8) : pick(0, 5);  // one index past the last: no effect
            shape.value = shape.method == 2 ? real(0.7f, 1.6f) : real(-4.0f, 6.0f);
            shape.frequency = pick(0, 3);
            shape.duration = pick(0, 1) == 0 ? 0 : pick(1, 40);
            effects.push_back(shape);
        }
        techs.push_back(MakeTech(t, effects, pick(0, 1) == 1));
    }

    std::vector<InGameData::MetaDemonData> demons;
    for (int d = 1; d <= o.demons; ++d) {
        DemonSpec shape{.id = d, .rarity = pick(0, 3), .clan = pick(0, 2)};
        shape.lifetimeMinutes = pick(15, 240);
        shape.heatDamage = pick(5, 80);
        for (int tier = 0; tier < 3; ++tier) shape.tiers.push_back({pick(1, o.techs), pick(1, o.techs)});
        InGameData::MetaDemonData record = MakeDemon(shape);
        // MakeDemon sized these lists to DemonSpec's default of 14 levels, and operator[] does not
        // check, so both numbers must change together. The loop replaces flat values with ones
        // that differ by level.
        for (int level = 0; level < 14; ++level) {
            // The division rounds down, so level 0 gets 0 to 3 and level 13 gets 4 to 7.
            record.destructionA[static_cast<size_t>(level)] = pick(0, 3) + level / 3;
            record.corruptionA[static_cast<size_t>(level)] = pick(0, 2);
            record.destructionB[static_cast<size_t>(level)] = pick(-2, 4);
            record.corruptionB[static_cast<size_t>(level)] = pick(0, 4);
            record.corruptionC[static_cast<size_t>(level)] = pick(0, 4);
            record.heatDamage[static_cast<size_t>(level)] = pick(5, 80);
        }
        demons.push_back(record);
    }

    std::vector<InGameData::MetaZoneData> zones;
    for (int z = 0; z < o.zones; ++z)
        zones.push_back(MakeZone("zone" + std::to_string(z), pick(200, 60000), pick(0, 12), pick(0, 12)));

    std::vector<InGameData::MetaGoHData> gates;
    for (int g = 1; g <= o.gates; ++g) {
        GateSpec shape;
        shape.id = g;
        std::vector<int> order(static_cast<size_t>(o.zones));
        for (int z = 0; z < o.zones; ++z) order[static_cast<size_t>(z)] = z;
        // Shuffling all indices and taking the first few gives a gate distinct zones, while two
        // gates can still share one.
        std::shuffle(order.begin(), order.end(), rng);
        for (int z = 0; z < o.zonesPerGate; ++z) shape.zones.push_back("zone" + std::to_string(order[static_cast<size_t>(z)]));
        // Each time builds on the one before, which keeps create <= open < close < destroy. In
        // minutes from T0 the extremes are -300, -300, -270, -260, a gate gone before T0, and 60,
        // 180, 1080, 1380.
        shape.createAt = pick(-300, 60);
        shape.openAt = shape.createAt + pick(0, 120);
        shape.closeAt = shape.openAt + pick(30, 900);
        shape.destroyAt = shape.closeAt + pick(10, 300);
        const int waves = pick(1, 3);
        for (int w = 0; w < waves; ++w) {
            // Each zone is kept with a chance of 2 in 3, so a wave of a three-zone gate ends up
            // empty about once in 27.
            std::vector<std::string> waveZones;
            for (const std::string& zone : shape.zones)
                if (pick(0, 2) > 0) waveZones.push_back(zone);
            // The offset is drawn anew for each wave, so starts need not rise: draws of 150 and 50
            // put wave 1 at openAt + 150 and wave 2 at openAt + 100.
            shape.waves.push_back({shape.openAt + w * pick(0, 200), waveZones});
        }
        shape.minLevel = 0;
        shape.maxLevel = 13;
        shape.techIds = {pick(1, o.techs), pick(1, o.techs), pick(1, o.techs)};
        shape.corruptionLimitMultiplier = real(0.5f, 4.0f);
        shape.startingCorruption = pick(0, 60);
        shape.startingHeat = pick(0, 100);
        shape.heatCap = pick(150, 1200);
        gates.push_back(MakeGate(shape));
    }
    InGameData::MetaData meta = MakeMeta(std::move(demons), std::move(zones), std::move(gates), std::move(techs));
    meta.globalConfig.gohStatsMultipliers = {1.0, 0.08, 0.004};
    return meta;
}

inline InGameData::PlayerGameData RandomPlayer(unsigned seed, const RandomWorldOptions& o = {}) {
    // The multiplier and offset give this stream another seed than RandomMeta's. Unsigned overflow
    // wraps, so large seeds work too.
    std::mt19937 rng(seed * 7919u + 1u);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    InGameData::PlayerGameData player;
    for (int d = 1; d <= o.demons; ++d) player.demons.push_back({.metaDemonId = d, .level = pick(0, 13)});
    for (int g = 1; g <= o.gates; ++g) {
        if (pick(0, 3) == 0) continue;  // some gates were never saved
        InGameData::GoHData data;
        data.metaGohId = g;
        data.corruption = pick(0, 80);
        data.heat = pick(0, 120);
        data.playerLevel = pick(-1, 6);
        // Three matches GateSpec's default slot count, which RandomMeta leaves alone. The -1 below
        // cannot be a demon id, as those start at 1.
        data.slots.resize(3);
        for (auto& slot : data.slots) slot.currentDemon = -1;
        player.goh.push_back(data);
    }
    return player;
}

// Summons demons into every gate that takes them and buys some of their tree techs, the way a
// player would before leaving the game.
inline void PlayRandomOpening(TestWorld& world, unsigned seed) {
    std::mt19937 rng(seed * 31u + 7u);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const auto& demons = world.playerObjects->Demons();
    // Moves through the demon list once across all gates, so each demon is offered to at most one
    // slot. A refused demon is used up as well.
    size_t next = 0;
    for (Gameplay::Detail::GoH* gate : world.playerObjects->GatesOfHell()) {
        for (Gameplay::Detail::GoHSlot* slot : gate->SlotList()) {
            if (next >= demons.size() || pick(0, 4) == 0) continue;
            Gameplay::Detail::Demon* demon = demons[next++];
            if (!slot->AssignDemon(demon).Ok()) continue;
            const auto& tree = demon->TechTree();
            for (int tier = 0; tier < tree.TierCount(); ++tier)
                for (Gameplay::TechCard* card : tree.Tier(tier))
                    if (pick(0, 2) == 0 &&
                        tree.GetTechSlotState(*card) == Gameplay::Detail::TechSlotState::available)
                        demon->TechTree().ApplyTech(*card, gate, world.cards.GetCard(*demon));
        }
    }
}

}  // namespace TestSupport

namespace TestSupport {

// What a player does between two turns: collects ready demons, claims rewards, summons into free
// slots, buys techs, accelerates now and then and fixes gate levels. Deterministic for a seed.
class RandomPlayerActions {
public:
    explicit RandomPlayerActions(unsigned seed) : rng(seed * 131u + 3u) {}

    void operator()(TestWorld& world) {
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        using Gameplay::Detail::GoHState;
        for (Gameplay::Detail::GoH* gate : world.playerObjects->GatesOfHell()) {
            // Read once before the actions, so all slots of the gate are judged by the same state,
            // whatever the calls below change.
            const GoHState state = gate->State();
            if (state == GoHState::created || state == GoHState::open) gate->SetPlayerLevel(pick(0, 5));
            if (state == GoHState::closed && !gate->CurrentReward().empty() && pick(0, 1) == 0) gate->SetRewardClaimed();
            const auto& slots = gate->SlotList();
            for (size_t i = 0; i < slots.size(); ++i) {
                Gameplay::Detail::GoHSlot* slot = slots[i];
                // At most one branch runs per slot and call, so a slot freed here is filled on a
                // later call at the earliest. An occupied slot in an open gate that misses the 1
                // in 41 acceleration draw still goes on to the tech branch.
                if (slot->Ready()) {
                    slot->UnsummonDemon();
                    gate->DemonReadyClaimed();
                } else if (slot->CurrentDemon() != nullptr && state == GoHState::open && pick(0, 40) == 0) {
                    (void)gate->AccelerateDemonInSlot(static_cast<int>(i));
                } else if (slot->CurrentDemon() == nullptr && (state == GoHState::open || state == GoHState::created) &&
                           pick(0, 2) == 0) {
                    Gameplay::Detail::Demon* demon = FreeDemon(world, pick);
                    if (demon != nullptr) (void)slot->AssignDemon(demon);
                } else if (Gameplay::Detail::Demon* demon = slot->CurrentDemon(); demon != nullptr && pick(0, 3) == 0) {
                    const auto& tree = demon->TechTree();
                    // Draws a number only for available cards, while PlayRandomOpening draws
                    // before it looks at the state, so here the length of the sequence depends on
                    // the tree.
                    for (int tier = 0; tier < tree.TierCount(); ++tier)
                        for (Gameplay::TechCard* card : tree.Tier(tier))
                            if (tree.GetTechSlotState(*card) == Gameplay::Detail::TechSlotState::available &&
                                pick(0, 3) == 0)
                                demon->TechTree().ApplyTech(*card, gate, world.cards.GetCard(*demon));
                }
            }
        }
    }

private:
    // Starts at a random index and wraps around: with 12 demons and a start of 10 it tries 10, 11,
    // 0, 1 and so on. Returns null when every demon is assigned. The list must not be empty, or
    // pick gets the range 0 to -1.
    template <typename Pick>
    Gameplay::Detail::Demon* FreeDemon(TestWorld& world, Pick& pick) {
        const auto& demons = world.playerObjects->Demons();
        const int start = pick(0, static_cast<int>(demons.size()) - 1);
        for (size_t k = 0; k < demons.size(); ++k) {
            Gameplay::Detail::Demon* demon = demons[(static_cast<size_t>(start) + k) % demons.size()];
            if (world.playerObjects->GetGoHAssignedToDemon(*demon) == nullptr) return demon;
        }
        return nullptr;
    }

    // Carries on from call to call, so turns differ. A copied object repeats the draws from the
    // point of copying.
    std::mt19937 rng;
};

}  // namespace TestSupport
