// TechList<T>: the ordered list of running techs that both tech managers keep, with the rules
// they share: insertion by priority, advancing a turn, saving and restoring.
//
// Main thread. Held by value; advancing and removing never allocate, so the per-turn work of a
// manager is allocation-free once the list has reached its size.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/records/TechEffectData.h"
#include "gameplay/core/GameplayLog.h"
#include "gameplay/core/ITechRestoreSource.h"
#include "gameplay/gates/GoHEnums.h"

namespace Gameplay::Detail {

GoHState StateOf(const GoH& gate);

template <typename T>
class TechList {
public:
    // Before the first tech whose priority is at least the new one's: constants, additives,
    // factors, and within one method the most recent first.
    static void InsertByPriority(std::vector<T>& techs, T tech) {
        auto at = std::find_if(techs.begin(), techs.end(),
                               [&](const T& other) { return other.Priority() >= tech.Priority(); });
        techs.insert(at, std::move(tech));
    }

    void Insert(T tech) {
        InsertByPriority(techs, std::move(tech));
        ++revision;
    }
    void Clear() {
        techs.clear();
        ++revision;
    }
    bool Empty() const { return techs.empty(); }
    const std::vector<T>& Techs() const { return techs; }
    // Moves on whenever the list or an effect's output may have changed, so what is built from
    // the list can be kept while it stands.
    uint64_t Revision() const { return revision; }

    // Every tech one turn on, then those ready for removal dropped. Nothing changes a gate's
    // state meanwhile, so each owner gate's state is asked once. Answers whether an effect's
    // output or the list changed (the stats built from the list may have changed).
    // A caller that knows them passes its gate with that gate's state (`knownGate`, `knownState`)
    // and a demon serving in that gate in a slot that is not ready (`servingDemon`, or null).
    bool AdvanceAndPrune(const GoH* knownGate = nullptr, GoHState knownState = GoHState::queued,
                         const Demon* servingDemon = nullptr) {
        if (techs.empty()) return false;
        const GoH* lastOwner = knownGate;
        GoHState lastState = knownState;
        // Whether the owner demon still serves in the owner gate is the same for every tech of
        // that pair, and the list usually holds one pair.
        const Demon* lastDemon = nullptr;
        const GoH* lastDemonGate = nullptr;
        bool lastServing = false;
        const auto removalReady = [&](const T& tech) {
            if (tech.TurnsLeft() == 0 || tech.OwnerGoH() == nullptr) return true;
            if (tech.OwnerGoH() != lastOwner) {
                lastOwner = tech.OwnerGoH();
                lastState = StateOf(*lastOwner);
            }
            if (lastState != GoHState::open) return true;
            if (tech.OwnerDemon() == nullptr) return false;
            // Its slot in the gate is one the serving check would find.
            if (tech.OwnerDemon() == servingDemon && tech.OwnerGoH() == knownGate) return false;
            if (tech.OwnerDemon() != lastDemon || tech.OwnerGoH() != lastDemonGate) {
                lastDemon = tech.OwnerDemon();
                lastDemonGate = tech.OwnerGoH();
                lastServing = !tech.RemovalReady(lastState);
            }
            return !lastServing;
        };
        // One pass: a tech's removal depends on its own advance only, never on another's.
        bool changed = false;
        const size_t count = techs.size();
        size_t kept = 0;
        for (size_t i = 0; i < count; ++i) {
            changed |= techs[i].AdvanceTurnCount();
            if (removalReady(techs[i])) continue;
            if (kept != i) techs[kept] = std::move(techs[i]);
            ++kept;
        }
        techs.erase(techs.begin() + static_cast<std::ptrdiff_t>(kept), techs.end());
        changed = changed || kept != count;
        if (changed) ++revision;
        return changed;
    }

    std::vector<InGameData::TechEffectData> ToData() const {
        std::vector<InGameData::TechEffectData> data;
        data.reserve(techs.size());
        for (const T& tech : techs) data.push_back(tech.ToData());
        return data;
    }

    // Rebuilds saved effects from their meta rules. A record whose effect no longer exists ends
    // the restoration (it and every later record are dropped). The saved list is already in
    // priority order, so it is inserted back to front: inserting front to back would reverse
    // techs of equal priority at every load, and for constants and factors that order matters.
    void Restore(const std::vector<InGameData::TechEffectData>& stored, const ITechRestoreSource& source) {
        struct Pending {
            const InGameData::MetaTechEffectData* effect;
            const InGameData::TechEffectData* data;
            GoH* gate;
        };
        std::vector<Pending> pending;
        for (const InGameData::TechEffectData& record : stored) {
            const InGameData::MetaTechEffectData* effect = source.FindMetaTechEffectData(record.effectId);
            if (effect == nullptr) {
                GameplayLog::Error("Required Tech Effect Id not found: " + std::to_string(record.effectId));
                break;
            }
            GoH* gate = source.GetGoH(record.ownerGoHId);
            if (gate == nullptr) {
                // Without its gate the effect could never be evaluated; the record is dropped.
                GameplayLog::Error("Tech effect owner gate not found, id: " + std::to_string(record.ownerGoHId));
                continue;
            }
            pending.push_back({effect, &record, gate});
        }
        for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
            T tech(*it->effect, it->gate, source.FindDemon(it->data->ownerDemonId));
            tech.RestoreRunningValues(*it->data);
            Insert(std::move(tech));
        }
    }

private:
    std::vector<T> techs;
    uint64_t revision = 0;
};

}  // namespace Gameplay::Detail
