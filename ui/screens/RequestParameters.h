// RequestParameters: which demons a demon request accepts — a level range, banned meta-demon
// ids, and whether a demon already assigned to a gate is refused. A plain value; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace UI {

struct RequestParameters {
    int32_t minLevel = 0;
    int32_t maxLevel = 9999;
    std::vector<int32_t> bannedDemonIds;
    bool available = true;

    RequestParameters() = default;
    // An absent id list stands for none.
    RequestParameters(std::optional<std::vector<int32_t>> bannedDemonIds, int32_t minLevel, int32_t maxLevel,
                      bool available)
        : minLevel(minLevel),
          maxLevel(maxLevel),
          bannedDemonIds(bannedDemonIds ? std::move(*bannedDemonIds) : std::vector<int32_t>{}),
          available(available) {}
};

}  // namespace UI
