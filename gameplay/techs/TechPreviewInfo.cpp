/*
 * Asks the card for its preview techs, sorts them into gate techs and demon techs, and compares
 * each demon tech's target with the demons standing in the slots to flag the slots touched.
 */
#include "gameplay/techs/TechPreviewInfo.h"

#include <algorithm>
#include <variant>

#include "gameplay/demons/Demon.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/techs/TechCard.h"

namespace Utility {

using Gameplay::DemonClans;
using Gameplay::TechTargetType;

TechPreviewInfo::TechPreviewInfo(const Gameplay::TechCard& tech, Gameplay::Detail::Demon* originDemon,
                                 Gameplay::Detail::GoH& goH) {
    const std::vector<Gameplay::Detail::GoHSlot*>& slots = goH.SlotList();
    // Guards both sizes: a gate with five slots has only its first three flagged, and one with two
    // slots leaves the third flag false.
    const size_t flags = std::min(slots.size(), affectedSlots.size());
    for (auto& preview : tech.GetPreviewEffects(originDemon, goH)) {
        if (auto* gohTech = std::get_if<Gameplay::Detail::GoHTech>(&preview)) {
            gohTechs.push_back(*gohTech);
            continue;
        }
        const auto& demonTech = std::get<Gameplay::Detail::DemonTech>(preview);
        const TechTargetType target = demonTech.TechTarget();
        if (target == TechTargetType::demonSelf) {
            selfTechEffects.push_back(demonTech);
            for (size_t i = 0; i < flags; ++i)
                affectedSlots[i] = Gameplay::Detail::SameDemon(slots[i]->CurrentDemon(), originDemon);
        } else if (target == TechTargetType::demonAll) {
            selfTechEffects.push_back(demonTech);
            for (size_t i = 0; i < flags; ++i) affectedSlots[i] = slots[i]->CurrentDemon() != nullptr;
        } else {
            // Only the three clan targets get here, because the card's preview yields no other
            // demon techs; a further target type added there would be taken for destroyer.
            const DemonClans clan = target == TechTargetType::demonsCorruptor  ? DemonClans::corruptor
                                    : target == TechTargetType::demonsWanderer ? DemonClans::wanderer
                                                                               : DemonClans::destroyer;
            if (originDemon != nullptr && originDemon->DemonClan() == clan) selfTechEffects.push_back(demonTech);
            // Combining with the old flag keeps slots already marked by an earlier effect of the
            // card.
            for (size_t i = 0; i < flags; ++i)
                affectedSlots[i] = affectedSlots[i] ||
                                   (slots[i]->CurrentDemon() != nullptr && slots[i]->CurrentDemon()->DemonClan() == clan);
        }
    }
}

}  // namespace Utility
