// UmbrakGameSettings: settings of this client build, not of the title: the data version compared
// with GlobalConfig's version gates, and the level polynomial that scales zone stats.
//
// One instance per process, owned by the project container; main thread. The multipliers are
// installed with SetGohStatsMultipliers once the meta data has loaded; until then every scaled
// value is 0 at levels ≥ 0.
#pragma once

#include <vector>

namespace InGameData {

class UmbrakGameSettings {
public:
    static constexpr int DefaultPlayFabVersion = 1;

    explicit UmbrakGameSettings(int playFabVersion = DefaultPlayFabVersion) : playFabVersion(playFabVersion) {}

    int PlayFabVersion() const { return playFabVersion; }
    void SetGohStatsMultipliers(std::vector<double> multipliers) { gohStatsMultipliers = std::move(multipliers); }
    const std::vector<double>& GohStatsMultipliers() const { return gohStatsMultipliers; }

    // baseValue × Σ m[p] × level^p, rounded half to even; level^p in single precision (0^0 = 1),
    // the sum in double. A negative level (no level fixed yet) returns baseValue unchanged.
    int GetDynamicStatValue(int baseValue, int level) const;

private:
    int playFabVersion;
    std::vector<double> gohStatsMultipliers;
};

}  // namespace InGameData
