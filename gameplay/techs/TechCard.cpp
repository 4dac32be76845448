/*
 * Turns a card's effects into running techs: applying first heats the gate on behalf of the source
 * demon, then walks the effects in order and hands a freshly built tech to each matching slot or
 * to the gate itself. The build methods fix the tech's owner, which later helps decide when it is
 * dropped. The preview takes the same branches but builds for the source demon alone and adds no
 * heat or tech to the gate. Effects aimed at tech trees or at gameplay match no branch and are
 * skipped.
 */
#include "gameplay/techs/TechCard.h"

#include <utility>

#include "gameplay/core/SimMath.h"
#include "gameplay/demons/Demon.h"
#include "gameplay/demons/DemonCard.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/gates/GoHSlot.h"

namespace Gameplay {
namespace {

// Whether `target` is one of the clan targets, and which clan it acts on.
bool ClanTarget(TechTargetType target, DemonClans& clan) {
    // On false, `clan` keeps the caller's value; callers read it only after a true answer.
    switch (target) {
        case TechTargetType::demonsCorruptor: clan = DemonClans::corruptor; return true;
        case TechTargetType::demonsWanderer: clan = DemonClans::wanderer; return true;
        case TechTargetType::demonsDestroyer: clan = DemonClans::destroyer; return true;
        default: return false;
    }
}

}  // namespace

TechCard::TechCard(InGameData::MetaTechData data) : data(std::move(data)) {}

TechTargetType TechCard::TargetType() const {
    return data.techEffects.empty() ? TechTargetType::demonSelf
                                    : static_cast<TechTargetType>(data.techEffects.front().targetType);
}

// A null card means no source demon, so no heat is added. A literal nullptr would be ambiguous
// between the two overloads and needs a typed pointer.
void TechCard::ApplyTech(Detail::GoH& targetGoH, const DemonCard* sourceDemonCard) {
    ApplyTech(targetGoH, sourceDemonCard != nullptr ? sourceDemonCard->TargetDemon : nullptr);
}

void TechCard::ApplyTech(Detail::GoH& targetGoH, Detail::Demon* sourceDemon) {
    if (sourceDemon != nullptr) {
        // The integers are multiplied first and only the end result is rounded up: tier 2 with
        // heat damage 7 gives 14, times 0.4 is 5.6, so 6 heat.
        const int tier = sourceDemon->TechTree().GetTechTire(*this);
        const int product = tier * sourceDemon->BaseHeatDamage();
        targetGoH.AddHeat(Detail::CeilToInt(static_cast<float>(product) * 0.4f));
    }
    for (const InGameData::MetaTechEffectData& effect : data.techEffects) {
        const auto target = static_cast<TechTargetType>(effect.targetType);
        DemonClans clan = DemonClans::None;
        if (target == TechTargetType::demonSelf) {
            for (Detail::GoHSlot* slot : targetGoH.SlotList())
                if (Detail::SameDemon(slot->CurrentDemon(), sourceDemon))
                    slot->ApplyTech(BuildDemonTech(effect, targetGoH, sourceDemon, sourceDemon), this);
        } else if (ClanTarget(target, clan)) {
            for (Detail::GoHSlot* slot : targetGoH.SlotList())
                if (slot->CurrentDemon() != nullptr && slot->CurrentDemon()->DemonClan() == clan)
                    slot->ApplyTech(BuildDemonTech(effect, targetGoH, sourceDemon, slot->CurrentDemon()), this);
        } else if (target == TechTargetType::demonAll) {
            for (Detail::GoHSlot* slot : targetGoH.SlotList())
                if (slot->CurrentDemon() != nullptr)
                    slot->ApplyTech(BuildDemonTech(effect, targetGoH, sourceDemon, slot->CurrentDemon()), this);
        } else if (target == TechTargetType::goh) {
            targetGoH.ApplyTech(BuildGoHTech(effect, targetGoH, sourceDemon));
        }
    }
}

Detail::DemonTech TechCard::BuildDemonTech(const InGameData::MetaTechEffectData& techEffect, Detail::GoH& targetGoH,
                                           Detail::Demon* sourceDemon, Detail::Demon* targetDemon) const {
    // A tech with an owner lasts only while that demon serves in the gate. A source-owned clan
    // effect therefore ends on its targets once the source leaves, while otherwise each tech
    // depends on its own target. Source-owned without a source means no owner, leaving the turns
    // and the gate's state to end it.
    return Detail::DemonTech(techEffect, &targetGoH, data.ownedBySource ? sourceDemon : targetDemon);
}

Detail::GoHTech TechCard::BuildGoHTech(const InGameData::MetaTechEffectData& techEffect, Detail::GoH& targetGoH,
                                       Detail::Demon* sourceDemon) const {
    return Detail::GoHTech(techEffect, &targetGoH, data.ownedBySource ? sourceDemon : nullptr);
}

std::vector<TechCard::PreviewTech> TechCard::GetPreviewEffects(Detail::Demon* sourceDemon,
                                                               Detail::GoH& targetGoH) const {
    std::vector<PreviewTech> techs;
    for (const InGameData::MetaTechEffectData& effect : data.techEffects) {
        const auto target = static_cast<TechTargetType>(effect.targetType);
        DemonClans clan = DemonClans::None;
        if (target == TechTargetType::demonSelf) {
            techs.emplace_back(BuildDemonTech(effect, targetGoH, sourceDemon, sourceDemon));
        } else if (ClanTarget(target, clan)) {
            // Clan and all-demon effects are previewed once, on the source itself, however many
            // slots applying the card would reach.
            if (sourceDemon != nullptr && sourceDemon->DemonClan() == clan)
                techs.emplace_back(BuildDemonTech(effect, targetGoH, sourceDemon, sourceDemon));
        } else if (target == TechTargetType::demonAll) {
            if (sourceDemon != nullptr) techs.emplace_back(BuildDemonTech(effect, targetGoH, sourceDemon, sourceDemon));
        } else if (target == TechTargetType::goh) {
            techs.emplace_back(BuildGoHTech(effect, targetGoH, sourceDemon));
        }
    }
    return techs;
}

}  // namespace Gameplay
