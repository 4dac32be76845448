// PlayerObjects: the player registry. Combines the meta registry with one player-data record
// into the live objects of a load (tech cards, demons, gates with their zones and slots), and
// makes a fresh player-data record from them whenever a save is requested.
//
// Built once per load by the data manager on the main thread; owns the live objects and lives as
// long as the scene. The meta registry and the game settings must outlive it. Stored tech
// effects are restored separately: call InitializeTechs (every gate, in order) once the objects
// exist. The object lists never change size, except for a gate the tutorial adds.
#pragma once

#include <memory>
#include <vector>

#include "data/records/PlayerGameData.h"
#include "data/records/UmbrakGameSettings.h"
#include "data/registries/IPlayerDataSources.h"
#include "data/registries/MetaObjects.h"
#include "engine/core/DateTime.h"
#include "gameplay/core/ITechRestoreSource.h"
#include "gameplay/demons/Demon.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/techs/TechCard.h"
#include "progression/PlayerManager.h"

namespace InGameData {

class PlayerObjects : public Gameplay::ITechRestoreSource {
public:
    PlayerObjects(PlayerGameData playerGameData, const MetaObjects& metaObjects, const UmbrakGameSettings& gameSettings);
    PlayerObjects(const PlayerObjects&) = delete;
    PlayerObjects& operator=(const PlayerObjects&) = delete;

    const std::vector<Gameplay::Detail::Demon*>& Demons() const { return demonViews; }
    const std::vector<Gameplay::Detail::GoH*>& GatesOfHell() const { return gateViews; }
    const std::vector<const Gameplay::Detail::MetaMapZone*>& MetaMapZones() const { return metaObjects->MetaMapZones(); }
    const std::vector<Gameplay::TechCard*>& TechCards() const { return cardViews; }
    const MetaObjects& Meta() const { return *metaObjects; }

    // The date of the last snapshot: at first the loaded lastSaveDate (the earliest date when it
    // is absent or unreadable), then the clock's date of each snapshot, seconds included.
    ::Utility::DateTime LastSaveDate() const { return lastSaveDate; }
    // The end of the last turn the state holds: at first the loaded lastTurnDate (lastSaveDate
    // for saves without one), then the clock's PlayedUntil at each snapshot. The clock replays
    // from it.
    ::Utility::DateTime ResumeDate() const { return resumeDate; }
    static ::Utility::DateTime ResumeDateOf(const PlayerGameData& data);
    int FtueState() const { return ftueState; }
    const PlayerGameData& playerGameData() const { return data; }

    // Process-wide; every snapshot adds it to the saved scores and resets it.
    static inline int SessionScore = 0;

    Gameplay::Detail::Demon* FindDemon(int metaDemonId) const override;
    Gameplay::Detail::GoH* GetGoH(int goHId) const override;
    const MetaTechEffectData* FindMetaTechEffectData(int effectId) const override {
        return metaObjects->FindMetaTechEffectData(effectId);
    }
    // The first gate, in gate order, with a slot holding this demon.
    Gameplay::Detail::GoH* GetGoHAssignedToDemon(const Gameplay::Detail::Demon& demon) const;

    // Restores every gate's stored gate techs and then its slots' demon techs.
    void InitializeTechs();
    // Takes a gate built elsewhere (the tutorial's own gate) into the gate list.
    void AddGoH(std::unique_ptr<Gameplay::Detail::GoH> gate);
    // The component whose state the snapshots save as the daily chest record (null: carry it).
    void SetDailyChest(const IDailyChestDataSource* dailyChest) { this->dailyChest = dailyChest; }

    // A fresh record of the live objects, stamped with the clock's CurrentDate. It replaces the
    // registry's record and resets SessionScore.
    PlayerGameData GetPlayerData(const Gameplay::PlayerManager& playerManager,
                                 const IChallengeDataSource* challengeManager, int ftueState);

private:
    const MetaObjects* metaObjects;
    PlayerGameData data;
    ::Utility::DateTime lastSaveDate;
    ::Utility::DateTime resumeDate;
    int ftueState = 0;
    const IDailyChestDataSource* dailyChest = nullptr;
    // Declared in dependency order: gates go first when the registry is destroyed.
    Gameplay::Detail::GoHTurnRoster turnRoster;
    std::vector<std::unique_ptr<Gameplay::TechCard>> techCards;
    std::vector<Gameplay::TechCard*> cardViews;
    std::vector<std::unique_ptr<Gameplay::Detail::Demon>> demons;
    std::vector<Gameplay::Detail::Demon*> demonViews;
    std::vector<std::unique_ptr<Gameplay::Detail::GoH>> gates;
    std::vector<Gameplay::Detail::GoH*> gateViews;
};

}  // namespace InGameData
