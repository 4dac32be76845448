// DropTableDraw: picking a node of a weighted random result table.
//
// `PickNode` maps a roll in 0…total weight − 1 onto the nodes in their order, each node taking
// as many consecutive rolls as its weight; `RollBelow` draws the roll from libsodium's
// randombytes (uniform, unbiased). Server side only — the game's simulation draws nothing.
// Thread-safe.
#pragma once

#include <cstdint>

#include "backend/core/economy/DropTableData.h"

namespace Backend::Economy {

// Sum of the node weights. Weights are positive, so this is > 0 for a non-empty table.
int64_t TotalWeight(const DropTableData& table);
// Precondition: table not empty and 0 ≤ roll < TotalWeight(table).
const DropTableNodeData& PickNode(const DropTableData& table, int64_t roll);
// Uniform in 0…bound − 1. Precondition: bound > 0.
int64_t RollBelow(int64_t bound);

}  // namespace Backend::Economy
