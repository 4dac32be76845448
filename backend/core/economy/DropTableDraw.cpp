#include "backend/core/economy/DropTableDraw.h"

#include <cassert>

#include <sodium.h>

namespace Backend::Economy {

int64_t TotalWeight(const DropTableData& table) {
    int64_t total = 0;
    for (const DropTableNodeData& node : table.Nodes) total += node.Weight;
    return total;
}

const DropTableNodeData& PickNode(const DropTableData& table, int64_t roll) {
    assert(!table.Nodes.empty() && roll >= 0);
    for (const DropTableNodeData& node : table.Nodes) {
        if (roll < node.Weight) return node;
        roll -= node.Weight;
    }
    return table.Nodes.back();
}

int64_t RollBelow(int64_t bound) {
    static const bool ready = sodium_init() >= 0;
    assert(ready && bound > 0);
    (void)ready;
    if (bound > 0xFFFFFFFFLL) {
        // Tables of more than 2^32 − 1 total weight: combine two 32-bit draws by rejection.
        uint64_t limit = UINT64_MAX - UINT64_MAX % static_cast<uint64_t>(bound);
        uint64_t value;
        do {
            randombytes_buf(&value, sizeof value);
        } while (value >= limit);
        return static_cast<int64_t>(value % static_cast<uint64_t>(bound));
    }
    return static_cast<int64_t>(randombytes_uniform(static_cast<uint32_t>(bound)));
}

}  // namespace Backend::Economy
