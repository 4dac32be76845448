// DemonCard: the presentation record of one demon (its pictures, portrait and sound template, by
// asset name), bound at load time to the Demon with the same id. Most screens reach demons
// through their card, so it passes the demon's values through.
//
// Plain record configured by designers; bound by DemonCardData::InitializeDemonCards on the main
// thread. An unbound card (no demon with its id) answers neutral values.
#pragma once

#include <string>

#include "gameplay/demons/DemonEnums.h"

namespace Gameplay::Detail {
class Demon;
class DemonTechTree;
class MetaDemon;
}  // namespace Gameplay::Detail

namespace Gameplay {

struct DemonCard {
    int metaDemonId = -1;  // -1 until configured
    std::string demonSprite;
    std::string demonStoreSprite;
    std::string lockedSprite;
    std::string demonPortrait;
    std::string demonAudioEventsPrefab;
    // Name of the sound-emitter instance made from the template: DemonName + " Audio Events".
    std::string demonAudioEvents;
    Detail::Demon* TargetDemon = nullptr;

    // Binds the first demon with this card's id; logs "Unable To Find Card Demon, demonId: …"
    // and stays unbound when there is none.
    template <typename DemonList>
    void InitializeDemonCard(const DemonList& demons);
    void Bind(Detail::Demon* demon);
    // Forwards to the demon (the wallet has paid).
    void LevelUp();

    int Level() const;
    int SummonCount() const;
    const Detail::MetaDemon* MetaData() const;
    int DemonId() const;
    const std::string& DemonName() const;
    const std::string& Description() const;
    Gameplay::Rarity DemonRarity() const;
    Gameplay::Rarity Rarity() const { return DemonRarity(); }
    DemonClans DemonClan() const;
    int LifeTime() const;
    int DestructionA() const;
    int DestructionB() const;
    int CorruptionA() const;
    int CorruptionB() const;
    int CorruptionC() const;
    int HeatDamage() const;
    Detail::DemonTechTree* TechTree() const;
    const std::string& DemonSprite() const { return demonSprite; }
    const std::string& DemonStoreSprite() const { return demonStoreSprite; }
    const std::string& LockedSprite() const { return lockedSprite; }
    const std::string& DemonPortrait() const { return demonPortrait; }

private:
    void LogUnbound() const;
};

}  // namespace Gameplay

#include "gameplay/demons/Demon.h"

namespace Gameplay {

template <typename DemonList>
void DemonCard::InitializeDemonCard(const DemonList& demons) {
    for (const auto& demon : demons) {
        if (demon != nullptr && demon->DemonId() == metaDemonId) {
            Bind(&*demon);
            return;
        }
    }
    TargetDemon = nullptr;
    LogUnbound();
}

}  // namespace Gameplay
