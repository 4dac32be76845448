// IGameDataSource: what the clock needs from the game data manager.
//
// The data manager implements it (and is registered under this type in the scene container, in
// addition to its own type). Main thread only.
//   ObjectsReady   raised once, when the meta data, the player data and the starting date have
//                  all arrived and the runtime objects are built;
//   StartingDate   the backend's server time at the moment the app started (its reported time
//                  minus the whole seconds the app had been running when the answer came);
//   LastSaveTime   where the last saved player data ends: the end of its last played turn (to
//                  the second; the save's whole-minute date for saves without one), or
//                  DateTime::MinValue() when there is none.
// StartingDate and LastSaveTime are read only after ObjectsReady.
#pragma once

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"

namespace Gameplay {

class IGameDataSource {
public:
    virtual ~IGameDataSource() = default;

    virtual Utility::Event<>& ObjectsReady() = 0;
    virtual Utility::DateTime StartingDate() const = 0;
    virtual Utility::DateTime LastSaveTime() const = 0;
};

}  // namespace Gameplay
