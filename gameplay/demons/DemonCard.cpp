/*
 * Answers for a demon through its card, reading the bound Demon at each call instead of keeping
 * copies of its values. Bind sets the TargetDemon pointer that the accessors test;
 * InitializeDemonCard calls it on a match and LogUnbound when no demon has the id. The card does
 * not own the demon, so it must be bound again before use once that demon is destroyed.
 */
#include "gameplay/demons/DemonCard.h"

#include <string>

#include "gameplay/core/GameplayLog.h"

namespace Gameplay {
namespace {

// DemonName and Description return references, so their fallback must outlive the call; a
// temporary would dangle.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}

}  // namespace

void DemonCard::Bind(Detail::Demon* demon) {
    TargetDemon = demon;
    demonAudioEvents = demon != nullptr ? demon->DemonName() + " Audio Events" : std::string();
}

void DemonCard::LogUnbound() const {
    GameplayLog::Error("Unable To Find Card Demon, demonId: " + std::to_string(metaDemonId));
}

void DemonCard::LevelUp() {
    if (TargetDemon != nullptr) TargetDemon->LevelUp();
}

int DemonCard::Level() const { return TargetDemon ? TargetDemon->Level() : 0; }
int DemonCard::SummonCount() const { return TargetDemon ? TargetDemon->SummonCount() : 0; }
const Detail::MetaDemon* DemonCard::MetaData() const { return TargetDemon ? &TargetDemon->MetaData() : nullptr; }
// Unbound, the configured id still answers, so the card stays identifiable.
int DemonCard::DemonId() const { return TargetDemon ? TargetDemon->DemonId() : metaDemonId; }
const std::string& DemonCard::DemonName() const { return TargetDemon ? TargetDemon->DemonName() : Empty(); }
const std::string& DemonCard::Description() const { return TargetDemon ? TargetDemon->Description() : Empty(); }
Gameplay::Rarity DemonCard::DemonRarity() const { return TargetDemon ? TargetDemon->Rarity() : Rarity::Common; }
// The fallback is None (-1) because 0 already means destroyer.
DemonClans DemonCard::DemonClan() const { return TargetDemon ? TargetDemon->DemonClan() : DemonClans::None; }
int DemonCard::LifeTime() const { return TargetDemon ? TargetDemon->LifeTimeInMinutes() : 0; }
int DemonCard::DestructionA() const { return TargetDemon ? TargetDemon->BaseDestructionA() : 0; }
int DemonCard::DestructionB() const { return TargetDemon ? TargetDemon->BaseDestructionB() : 0; }
int DemonCard::CorruptionA() const { return TargetDemon ? TargetDemon->BaseCorruptionA() : 0; }
int DemonCard::CorruptionB() const { return TargetDemon ? TargetDemon->BaseCorruptionB() : 0; }
int DemonCard::CorruptionC() const { return TargetDemon ? TargetDemon->BaseCorruptionC() : 0; }
int DemonCard::HeatDamage() const { return TargetDemon ? TargetDemon->BaseHeatDamage() : 0; }
Detail::DemonTechTree* DemonCard::TechTree() const { return TargetDemon ? &TargetDemon->TechTree() : nullptr; }

}  // namespace Gameplay
