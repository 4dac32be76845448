// TechPreviewInfo: what a tech would do if its demon used it now: the demon techs it would add
// to the demon itself, the gate techs it would add, and which of the gate's first three slots it
// would touch. The gate screen and slot cards preview with it.
//
// Plain value built on the main thread for one tech button; nothing changes when it is built.
#pragma once

#include <array>
#include <vector>

#include "gameplay/techs/TechBase.h"

namespace Gameplay {
class TechCard;
}

namespace Utility {

class TechPreviewInfo {
public:
    TechPreviewInfo(const Gameplay::TechCard& tech, Gameplay::Detail::Demon* originDemon, Gameplay::Detail::GoH& goH);

    std::vector<Gameplay::Detail::DemonTech> selfTechEffects;
    std::vector<Gameplay::Detail::GoHTech> gohTechs;
    std::array<bool, 3> affectedSlots{false, false, false};
};

}  // namespace Utility
