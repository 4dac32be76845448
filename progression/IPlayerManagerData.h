// IPlayerManagerData: what the player manager reads from the data manager: the experience tiers
// of the player levels, the demon level table (experience per reached level) and the demon cards.
//
// Implemented by the data manager (or a program's own wiring); main thread. Values are those of
// the current load.
#pragma once

#include <vector>

#include "data/records/DemonLevelData.h"
#include "gameplay/demons/DemonCardData.h"

namespace Gameplay {

class IPlayerManagerData {
public:
    virtual ~IPlayerManagerData() = default;
    // Entry i: the total experience at which a player of level i reaches level i + 1.
    virtual const std::vector<int>& PlayerXPTiers() const = 0;
    virtual const InGameData::DemonLevelData& DemonLevelUpData() const = 0;
    virtual InGameData::DemonCardData& DemonCardsData() = 0;
};

}  // namespace Gameplay
