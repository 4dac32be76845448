/*
 * Copies a demon's base values through the setters, so a DestructionA of -3 is stored as 0.
 */
#include "gameplay/demons/DemonStats.h"

#include "gameplay/demons/Demon.h"

namespace Gameplay {

DemonStats::DemonStats(const Detail::Demon& demon) {
    SetDestructionA(demon.BaseDestructionA());
    SetDestructionB(demon.BaseDestructionB());
    SetCorruptionA(demon.BaseCorruptionA());
    SetCorruptionB(demon.BaseCorruptionB());
    SetCorruptionC(demon.BaseCorruptionC());
}

}  // namespace Gameplay
