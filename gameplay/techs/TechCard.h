// TechCard: one tech of the catalogue with its effects. Applying a card turns each effect into
// a running tech in the slots or the gate it targets.
//
// One card per meta tech, built by the player registry and kept for the load; main thread.
// Demon tech trees and gates refer to cards by address.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "data/records/MetaTechData.h"
#include "gameplay/techs/TechBase.h"
#include "gameplay/techs/TechEnums.h"

namespace Gameplay {

struct DemonCard;

class TechCard {
public:
    explicit TechCard(InGameData::MetaTechData data);

    int TechId() const { return data.techID; }
    const std::string& Name() const { return data.name; }
    const std::string& Description() const { return data.description; }
    bool ownedBySource() const { return data.ownedBySource; }
    // The first effect's target (demonSelf for a card without effects).
    TechTargetType TargetType() const;
    // The mana price the tech buttons charge: the first effect's cost.
    int TechCost() const { return data.techEffects.empty() ? 0 : data.techEffects.front().techCost; }
    std::vector<InGameData::MetaTechEffectData> TechEffects() const { return data.techEffects; }
    const std::vector<InGameData::MetaTechEffectData>& Effects() const { return data.techEffects; }

    // Applies every effect to `targetGoH`. With a source demon (a tree tech bought by that
    // demon) the gate first heats up by ceil(tier × heat damage × 0.4); gate techs unlocked by
    // heat have no source.
    void ApplyTech(Detail::GoH& targetGoH, const DemonCard* sourceDemonCard);
    void ApplyTech(Detail::GoH& targetGoH, Detail::Demon* sourceDemon);

    Detail::DemonTech BuildDemonTech(const InGameData::MetaTechEffectData& techEffect, Detail::GoH& targetGoH,
                                     Detail::Demon* sourceDemon, Detail::Demon* targetDemon) const;
    Detail::GoHTech BuildGoHTech(const InGameData::MetaTechEffectData& techEffect, Detail::GoH& targetGoH,
                                 Detail::Demon* sourceDemon) const;

    using PreviewTech = std::variant<Detail::DemonTech, Detail::GoHTech>;
    // The techs this card would create for `sourceDemon` in `targetGoH`, in effect order.
    std::vector<PreviewTech> GetPreviewEffects(Detail::Demon* sourceDemon, Detail::GoH& targetGoH) const;

private:
    InGameData::MetaTechData data;
};

}  // namespace Gameplay
