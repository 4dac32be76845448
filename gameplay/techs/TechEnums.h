// Tech enumerations: whom an effect targets, how it combines with the stat (which is also its
// priority: constants first, then additive, then factor), and a tree slot's state.
#pragma once

namespace Gameplay {

enum class TechTargetType {
    demonSelf = 0,
    demonsCorruptor = 1,
    demonsWanderer = 2,
    demonsDestroyer = 3,
    demonAll = 4,
    techTreeSelf = 5,
    techTreeCorruptor = 6,
    techTreeWanderer = 7,
    techTreeDestroyer = 8,
    techTreeAll = 9,
    goh = 10,
    gameplay = 11,
};

enum class TechApplicationMethod { constant = 0, additive = 1, factor = 2 };

}  // namespace Gameplay

namespace Gameplay::Detail {

enum class TechSlotState { unavailable = 0, available = 1, used = 2 };

}  // namespace Gameplay::Detail
