// PlayerGoHData: the value of one gate segment key "gohData_<n>": up to five gate records.
//
// Plain record; main thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "data/records/GoHData.h"
#include "data/records/PlayerGameData.h"

namespace InGameData {

struct PlayerGoHData {
    static constexpr size_t GatesPerSegment = 5;

    std::vector<GoHData> goh;

    PlayerGoHData() = default;
    explicit PlayerGoHData(std::vector<GoHData> gates) : goh(std::move(gates)) {}
    explicit PlayerGoHData(const PlayerGameData& data) : goh(data.goh) {}

    // Consecutive records of at most five gates, in order; none when there are no gates.
    std::vector<PlayerGoHData> GetSegmentedGohData() const {
        std::vector<PlayerGoHData> segments;
        for (size_t first = 0; first < goh.size(); first += GatesPerSegment) {
            const size_t last = std::min(goh.size(), first + GatesPerSegment);
            segments.emplace_back(std::vector<GoHData>(goh.begin() + static_cast<std::ptrdiff_t>(first),
                                                       goh.begin() + static_cast<std::ptrdiff_t>(last)));
        }
        return segments;
    }

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("goh", self.goh);
    }
};

}  // namespace InGameData
