// GameDataManager: the one component through which the game gets its data. It waits for the
// meta data, the player data and the starting date from the reader, checks the client's data
// version against the meta data after each of them, builds the registries once all three are
// there, initializes the managers that depend on them and raises ObjectsReady. Afterwards it
// answers queries and turns the live state into a save (RequestSave → writer).
//
// One per main scene; main thread. Collaborators (injected): the reader and writer, the player
// manager, the event hub, the game settings, and optionally the demon cards, the challenge
// manager, the wallet, localization and the error popup. It is registered in the scene container
// under its own type and under IGameDataSource, IGameplayEventSource and IPlayerManagerData.
// Queries and RequestSave need FinishedLoading(); before it they answer nothing.
#pragma once

#include <memory>
#include <vector>

#include "data/pipeline/DataReader.h"
#include "data/pipeline/DataType.h"
#include "data/pipeline/DataWriter.h"
#include "data/pipeline/IGameDataCollaborators.h"
#include "data/records/UmbrakGameSettings.h"
#include "data/registries/MetaObjects.h"
#include "data/registries/PlayerObjects.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "gameplay/clock/IGameDataSource.h"
#include "gameplay/demons/DemonCardData.h"
#include "gameplay/events/GameplayEventManager.h"
#include "gameplay/events/IGameplayEventSource.h"
#include "progression/IPlayerManagerData.h"
#include "progression/PlayerManager.h"

namespace InGameData {

class GameDataManager : public Engine::Component,
                        public Gameplay::IGameDataSource,
                        public Gameplay::IGameplayEventSource,
                        public Gameplay::IPlayerManagerData {
public:
    // Seconds of game time between two checks of the periodic save.
    static constexpr double SaveCheckSeconds = 40.0;

    GameDataManager();
    ~GameDataManager() override;

    void Inject(DataReader* dataReader, DataWriter* dataWriter, Gameplay::PlayerManager* playerManager,
                Gameplay::GameplayEventManager* gameplayEvents, UmbrakGameSettings* gameSettings,
                DemonCardData* demonCardsData, IChallengeManagerLink* challengeManager, IDemonWallet* wallet,
                ILocalizationSetup* localization, IErrorMessageDisplay* messages);
    void InjectDependencies(Engine::InjectionContext& context) override;

    // IGameDataSource
    Utility::Event<>& ObjectsReady() override { return objectsReady; }
    Utility::DateTime StartingDate() const override { return meta.startingDate; }
    Utility::DateTime LastSaveTime() const override;

    // IGameplayEventSource
    const std::vector<Gameplay::Detail::GoH*>& GatesOfHell() const override;
    DemonCardData& DemonCardsData() override { return *demonCards; }
    void RequestSave() override;

    // IPlayerManagerData (the values of the meta data read so far)
    const std::vector<int>& PlayerXPTiers() const override { return meta.globalConfig.playerXPTiers; }
    const DemonLevelData& DemonLevelUpData() const override;

    Utility::Event<GameMantainanceError> OnGameMantainanceError;

    bool FinishedLoading() const { return finishedLoading; }
    int FtueState() const { return ftueState; }
    void SetFtueState(int value) { ftueState = value; }
    const MetaData& metaData() const { return meta; }
    // Null before the build.
    PlayerObjects* playerObjects() const { return players.get(); }
    const MetaObjects* metaObjects() const { return metas.get(); }
    int SessionScore() const { return PlayerObjects::SessionScore; }

    // Lookups; each answers null (or 0 / false) before the build.
    Gameplay::Detail::Demon* FindDemon(int metaDemonId) const;
    Gameplay::Detail::GoH* GetGoH(int goHId) const;
    Gameplay::Detail::GoH* GetGoHAssignedToDemon(const Gameplay::Detail::Demon& demon) const;
    MetaTechEffectData GetMetaTechEffectData(int effectId) const;
    // Cards with at least one card in the wallet.
    int GetDemonCount() const;
    int GetDemonsUsed() const;
    // Some card has, in the wallet, the cards its next level costs (currency not considered).
    bool SomeDemonReadyForLevelUp() const;
    // Integer mean of the (up to) three highest levels of the unlocked demons; 0 without any.
    int GetHighestDemonsAverageLevel() const;
    // The reward tier of the player level read at start (it does not follow level-ups in play).
    int GetPlayerRarityByLevel() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnDataRead(DataType dataType);
    // False when the version gate stops the load.
    bool CheckVersion();
    void Build();
    Engine::Routine SaveCheck();

    DataReader* dataReader = nullptr;
    DataWriter* dataWriter = nullptr;
    Gameplay::PlayerManager* playerManager = nullptr;
    Gameplay::GameplayEventManager* gameplayEvents = nullptr;
    UmbrakGameSettings* gameSettings = nullptr;
    DemonCardData* demonCards = nullptr;
    IChallengeManagerLink* challengeManager = nullptr;
    IDemonWallet* wallet = nullptr;
    ILocalizationSetup* localization = nullptr;
    IErrorMessageDisplay* messages = nullptr;

    UmbrakGameSettings ownSettings;
    DemonCardData ownCards;
    bool ownCardsInUse = false;

    MetaData meta;
    PlayerGameData playerGameData;
    std::unique_ptr<MetaObjects> metas;
    std::unique_ptr<PlayerObjects> players;
    bool metaDataReady = false;
    bool playerGameDataReady = false;
    bool startingDateReady = false;
    bool finishedLoading = false;
    int ftueState = 0;
    Utility::Event<> objectsReady;
};

}  // namespace InGameData
