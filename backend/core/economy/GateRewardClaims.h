// GateRewardClaims: the rule that a gate reward is paid once per gate and player, and only for a
// gate whose schedule has reached the point where the game pays rewards.
//
// A gate reward is a catalog item whose CustomData names its gates ({"gates": [1, 2, …]}); the
// gates' schedules are the title's "goh" document. The game claims a reward when the gate has
// closed, or earlier when its whole population is dead; the server never sees the population,
// so a claim is accepted for any gate that has opened and is not yet destroyed, naming the
// item among its rewards, that the player has not claimed yet. Which of the player's tier is due
// (how much of the population died) is the game's to decide: the server bounds how many
// rewards a player gets, one per gate, not which one.
//
// Used by PurchaseService inside the purchase's transaction, so the claim and the grant commit
// together or not at all. Stateless; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/core/Result.h"
#include "engine/core/DateTime.h"

namespace Backend::Storage {
class Transaction;
}

namespace Backend::Economy {

struct CatalogItemData;

class GateRewardClaims {
public:
    // The gates a catalog item is the reward of; nullopt for an item that is no gate reward.
    static std::optional<std::vector<int64_t>> GatesOf(const CatalogItemData& item);

    // Records the claim of the gate this purchase of `item` pays for: of the player's unclaimed
    // gates among `gates` that are open or closed at `now` and list the item as a reward, the
    // one destroyed first (so a later claim still finds the gates that stay longer).
    // LimitedEditionItemUnavailable when there is none.
    static Status Claim(Storage::Transaction& tx, const std::string& playFabId, const CatalogItemData& item,
                        const std::vector<int64_t>& gates, Utility::DateTime now);
};

}  // namespace Backend::Economy
