/*
 * Resolves a demon's tech tree from ids to cards and tracks which cards have been used. The
 * constructor fills the tiers and restores the used list from saved ids; ApplyTech adds to that
 * list, and GetUsedTechsIds turns it back into ids for saving. Which tiers are open is not stored
 * but worked out from the used list at each call of GetTechSlotState, so clearing that list is
 * enough to close the later tiers again.
 */
#include "gameplay/techs/DemonTechTree.h"

#include <algorithm>
#include <string>

#include "gameplay/core/GameplayLog.h"
#include "gameplay/demons/DemonCard.h"
#include "gameplay/techs/TechCard.h"

namespace Gameplay::Detail {
namespace {

bool Contains(const std::vector<TechCard*>& cards, const TechCard* card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

}  // namespace

DemonTechTree::DemonTechTree(const InGameData::MetaTechTreeData& metaTreeData,
                             const std::vector<TechCard*>& techCards, const std::vector<int>& usedTechIds) {
    tiers.reserve(metaTreeData.tiers.size());
    for (const InGameData::MetaTechTierData& metaTier : metaTreeData.tiers) {
        std::vector<TechCard*>& tier = tiers.emplace_back();
        for (int id : metaTier.techIds) {
            auto found = std::find_if(techCards.begin(), techCards.end(),
                                      [id](const TechCard* card) { return card->TechId() == id; });
            if (found == techCards.end()) {
                GameplayLog::Warning("Tech Card with id not found: " + std::to_string(id));
                continue;
            }
            tier.push_back(*found);
            // Used cards are collected in tier order, whatever the order of the saved ids, and a
            // saved id that no tier lists is dropped.
            if (std::find(usedTechIds.begin(), usedTechIds.end(), id) != usedTechIds.end()) usedTechs.push_back(*found);
        }
    }
}

void DemonTechTree::ApplyTech(TechCard& tech, GoH* targetGoH, const DemonCard* sourceDemon) {
    // A missing card becomes a null demon, which is passed on to the tech as it is.
    ApplyTech(tech, targetGoH, sourceDemon != nullptr ? sourceDemon->TargetDemon : nullptr);
}

void DemonTechTree::ApplyTech(TechCard& tech, GoH* targetGoH, Demon* sourceDemon) {
    if (targetGoH == nullptr) {
        GameplayLog::Error("Tried to apply a tech to an unsummoned Demon, GoH == null");
        return;
    }
    tech.ApplyTech(*targetGoH, sourceDemon);
    usedTechs.push_back(&tech);
}

// Walks the tiers from the first and stops at the card's own tier or at the first tier without a
// used tech. With a used tech in tier 1 and none in tier 2, an unused tier 2 card is available and
// a tier 3 card is unavailable.
TechSlotState DemonTechTree::GetTechSlotState(const TechCard& targetTech) const {
    for (const std::vector<TechCard*>& tier : tiers) {
        const bool tierUsed = std::any_of(tier.begin(), tier.end(),
                                          [this](const TechCard* card) { return Contains(usedTechs, card); });
        // Tested before the tier's own usage, because a tier without a used tech closes the tiers
        // after it but not itself.
        if (Contains(tier, &targetTech))
            return Contains(usedTechs, &targetTech) ? TechSlotState::used : TechSlotState::available;
        if (!tierUsed) return TechSlotState::unavailable;
    }
    return TechSlotState::available;
}

int DemonTechTree::GetTechTire(const TechCard& tech) const {
    for (size_t i = 0; i < tiers.size(); ++i)
        if (Contains(tiers[i], &tech)) return static_cast<int>(i) + 1;
    return 0;
}

std::vector<int> DemonTechTree::GetUsedTechsIds() const {
    std::vector<int> ids;
    ids.reserve(usedTechs.size());
    for (const TechCard* card : usedTechs) ids.push_back(card->TechId());
    return ids;
}

}  // namespace Gameplay::Detail
