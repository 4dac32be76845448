/*
 * Collects the three reads in any order, passes them through the version gate and builds the
 * registries the rest of the game queries. OnDataRead copies each record from the reader and sets
 * its ready flag; once all three flags are set, Build creates the objects, initializes the
 * managers and raises ObjectsReady. Until then the queries fall back to empty or default values,
 * or to the raw meta record. Saving runs the other way: the live objects are gathered into a fresh
 * record, which goes to the writer.
 */
#include "data/pipeline/GameDataManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/EngineLog.h"
#include "engine/core/InjectionContext.h"
#include "gameplay/clock/GameTurnManager.h"

namespace InGameData {
namespace {
// GatesOfHell and DemonLevelUpData return references, so their fallback values need static
// lifetime; a local would dangle.
const std::vector<Gameplay::Detail::GoH*> NoGates;
const DemonLevelData DefaultLevelData;
}  // namespace

// Pointing at the own cards from the start keeps the pointer non-null, which DemonCardsData and
// the card queries rely on when they dereference it unchecked.
GameDataManager::GameDataManager() : demonCards(&ownCards) {}

GameDataManager::~GameDataManager() = default;

void GameDataManager::Inject(DataReader* dataReader, DataWriter* dataWriter, Gameplay::PlayerManager* playerManager,
                             Gameplay::GameplayEventManager* gameplayEvents, UmbrakGameSettings* gameSettings,
                             DemonCardData* demonCardsData, IChallengeManagerLink* challengeManager,
                             IDemonWallet* wallet, ILocalizationSetup* localization, IErrorMessageDisplay* messages) {
    this->dataReader = dataReader;
    this->dataWriter = dataWriter;
    this->playerManager = playerManager;
    this->gameplayEvents = gameplayEvents;
    this->gameSettings = gameSettings;
    demonCards = demonCardsData != nullptr ? demonCardsData : &ownCards;
    ownCardsInUse = demonCardsData == nullptr;
    this->challengeManager = challengeManager;
    this->wallet = wallet;
    this->localization = localization;
    this->messages = messages;
}

void GameDataManager::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &GameDataManager::Inject);
}

void GameDataManager::Awake() {
    if (dataReader == nullptr) return Engine::EngineLog::Error("GameDataManager: no data reader");
    // The subscription has to precede the reads, because loading advances only through these
    // events.
    dataReader->OnDataRead.Add(this, &GameDataManager::OnDataRead);
}

void GameDataManager::Start() {
    StartRoutine(SaveCheck());
}

void GameDataManager::OnDestroy() {
    // The reader may go in the same batch, but it is freed only after every OnDestroy has run.
    if (dataReader != nullptr) dataReader->OnDataRead.Remove(this, &GameDataManager::OnDataRead);
}

Utility::DateTime GameDataManager::LastSaveTime() const {
    return players ? players->ResumeDate() : Utility::DateTime::MinValue();
}

const std::vector<Gameplay::Detail::GoH*>& GameDataManager::GatesOfHell() const {
    return players ? players->GatesOfHell() : NoGates;
}

const DemonLevelData& GameDataManager::DemonLevelUpData() const {
    // The built registry comes first; before the build the raw meta record answers if it has a
    // cost table, and otherwise the static default does.
    if (metas) return metas->DemonLevelUpCosts();
    return meta.globalConfig.demonLevelCosts ? *meta.globalConfig.demonLevelCosts : DefaultLevelData;
}

void GameDataManager::OnDataRead(DataType dataType) {
    switch (dataType) {
        case DataType::StartingDate:
            startingDateReady = true;
            // Only the date is taken over, because this answer may come before the meta document
            // or after it.
            meta.startingDate = dataReader->readMetaData().startingDate;
            break;
        case DataType::Player:
            playerGameData = dataReader->readPlayerGameData();
            playerGameDataReady = true;
            break;
        case DataType::Meta:
            // This replaces the whole record, starting date included. A date that arrived earlier
            // survives because the reader keeps it when it reads a meta document.
            meta = dataReader->readMetaData();
            metaDataReady = true;
            break;
    }
    if (metaDataReady) {
        // Localization is set up ahead of the version check, so the texts have been handed over
        // even when the gate then raises a warning and stops the load.
        if (localization != nullptr) localization->SetUpLocalization(meta.localizationData);
        if (!CheckVersion()) return;
    }
    if (!metaDataReady || !playerGameDataReady || !startingDateReady) return;
    // ObjectsReady is announced once; a repeated read after it changes nothing.
    if (finishedLoading) return;
    Build();
}

// The order of the tests sets the priority: maintenance wins over a forced update, and both stop
// the load. With client version 12, a maintenance value of 12 or more stops it, and so does a
// minimum of 13. A current version of 13 alone only raises the suggestion, and loading goes on.
bool GameDataManager::CheckVersion() {
    const int version = (gameSettings != nullptr ? *gameSettings : ownSettings).PlayFabVersion();
    const GlobalConfig& config = meta.globalConfig;
    if (config.playFabVersionUnderMaintenance >= version) {
        OnGameMantainanceError.Raise(GameMantainanceError::underMantainance);
        return false;
    }
    if (version < config.minPlayfabVersionAllowed) {
        OnGameMantainanceError.Raise(GameMantainanceError::forceUpdate);
        return false;
    }
    if (version < config.currentPlayfabVersion) OnGameMantainanceError.Raise(GameMantainanceError::suggestUpdate);
    return true;
}

void GameDataManager::Build() {
    // On failure finishedLoading stays false and ObjectsReady is not raised, so a later read event
    // that passes the gate tries the build again.
    auto built = MetaObjects::Build(meta);
    if (!built.Ok()) {
        Engine::EngineLog::Error("Meta data cannot be built: " + built.Error().Message);
        return;
    }
    std::unique_ptr<MetaObjects> newMetas = std::move(built.Value());
    UmbrakGameSettings& settings = gameSettings != nullptr ? *gameSettings : ownSettings;
    ftueState = playerGameData.ftueState;
    // Both registries are completed in locals before the members change, so an exception from the
    // PlayerObjects constructor leaves the old pair in place. Moving the unique_ptr afterwards
    // does not move the MetaObjects, so references to it stay valid.
    auto newPlayers = std::make_unique<PlayerObjects>(playerGameData, *newMetas, settings);
    metas = std::move(newMetas);
    players = std::move(newPlayers);

    if (ownCardsInUse) {
        // Without configured cards, one plain card per demon keeps cards and demons in step.
        std::vector<int> ids;
        for (const auto* demon : players->Demons()) ids.push_back(demon->DemonId());
        // The assignment replaces the contents of ownCards but not its address, so demonCards
        // still points at it. It has to come before InitializeDemonCards, which works on these
        // cards.
        ownCards = DemonCardData::ForDemonIds(ids);
    }
    demonCards->InitializeDemonCards(players->Demons());
    if (playerManager != nullptr) playerManager->InitializePlayerManager(playerGameData.playerStats);
    if (gameplayEvents != nullptr) gameplayEvents->InitializeEvents();
    if (challengeManager != nullptr)
        challengeManager->LoadData(metas->challengePool(), playerGameData.activeChallengeManagerData);
    players->InitializeTechs();
    settings.SetGohStatsMultipliers(meta.globalConfig.gohStatsMultipliers);

    // The flag is set before the event so that a handler of ObjectsReady already sees
    // FinishedLoading as true and may call RequestSave.
    finishedLoading = true;
    objectsReady.Raise();
}

// The finishedLoading guard also guarantees that players is set. An exception while the record is
// gathered or handed over is caught, shown if there is a message display, and logged, so a failed
// save does not reach the caller.
void GameDataManager::RequestSave() {
    if (!finishedLoading) return Engine::EngineLog::Warning("Save requested before the game data has loaded");
    if (playerManager == nullptr || dataWriter == nullptr)
        return Engine::EngineLog::Error("GameDataManager: cannot save without a player manager and a data writer");
    try {
        // The record lives only until this block ends, so a writer that works in the background
        // must copy what it needs before it returns.
        const PlayerGameData record = players->GetPlayerData(*playerManager, challengeManager, ftueState);
        dataWriter->WritePlayerGameData(record);
    } catch (const std::exception& error) {
        if (messages != nullptr) messages->DisplayErrorMessage(error.what(), false);
        Engine::EngineLog::Error(error.what());
    }
}

// The check comes before the wait and is repeated every 40 seconds of game time. A round that
// finds the data not loaded or the clock not running skips its save, and the next chance comes a
// full interval later.
Engine::Routine GameDataManager::SaveCheck() {
    while (true) {
        if (finishedLoading && Gameplay::GameTurnManager::GameClockState == Gameplay::GameClockStates::running)
            RequestSave();
        co_await Engine::WaitSeconds{SaveCheckSeconds};
    }
}

Gameplay::Detail::Demon* GameDataManager::FindDemon(int metaDemonId) const {
    return players ? players->FindDemon(metaDemonId) : nullptr;
}

Gameplay::Detail::GoH* GameDataManager::GetGoH(int goHId) const {
    return players ? players->GetGoH(goHId) : nullptr;
}

Gameplay::Detail::GoH* GameDataManager::GetGoHAssignedToDemon(const Gameplay::Detail::Demon& demon) const {
    return players ? players->GetGoHAssignedToDemon(demon) : nullptr;
}

MetaTechEffectData GameDataManager::GetMetaTechEffectData(int effectId) const {
    return metas ? metas->GetMetaTechEffectData(effectId) : MetaTechEffectData{};
}

int GameDataManager::GetDemonCount() const {
    if (wallet == nullptr) return 0;
    return static_cast<int>(std::ranges::count_if(demonCards->DemonCards(), [this](const Gameplay::DemonCard& card) {
        return wallet->DemonCardAmount(card.DemonId()) > 0;
    }));
}

int GameDataManager::GetDemonsUsed() const {
    int used = 0;
    // This adds up summons, not distinct cards: summon counts of 2, 0 and 1 give 3.
    for (const auto& card : demonCards->DemonCards()) used += card.SummonCount();
    return used;
}

bool GameDataManager::SomeDemonReadyForLevelUp() const {
    if (wallet == nullptr) return false;
    const DemonLevelData& levels = DemonLevelUpData();
    return std::ranges::any_of(demonCards->DemonCards(), [&](const Gameplay::DemonCard& card) {
        // The cost table depends on the rarity of the card and is indexed by its current level.
        // With costs of 2, 4 and 10, a card at level 1 needs 4 cards in the wallet, and one at
        // level 3 is past the table.
        const std::vector<int> costs = levels.GetDemonCardCosts(static_cast<int>(card.Rarity()));
        const int level = card.Level();
        // Past the table there is no next level to reach.
        if (level < 0 || level >= static_cast<int>(costs.size())) return false;
        return wallet->DemonCardAmount(card.DemonId()) >= costs[static_cast<size_t>(level)];
    });
}

int GameDataManager::GetHighestDemonsAverageLevel() const {
    if (wallet == nullptr) return 0;
    std::vector<int> levels;
    for (const auto& card : demonCards->DemonCards())
        if (wallet->IsDemonUnlocked(card.DemonId())) levels.push_back(card.Level());
    if (levels.empty()) return 0;
    // With fewer than three unlocked demons, all of them count. Levels 7, 3, 5 and 2 are sorted as
    // far as 7, 5, 3 and give 5; levels 4 and 3 give 3, because the division drops the fraction.
    const size_t n = std::min<size_t>(3, levels.size());
    std::ranges::partial_sort(levels, levels.begin() + static_cast<std::ptrdiff_t>(n), std::greater<>());
    int sum = 0;
    for (size_t i = 0; i < n; ++i) sum += levels[i];
    return sum / static_cast<int>(n);
}

// The segments are exclusive upper bounds, and the first one above the level gives the tier. With
// bounds 5, 10 and 20, level 4 is tier 0, level 5 is tier 1 and level 10 is tier 2. Levels of 20
// and more stay in the last tier, 2. Missing or empty segments give 0.
int GameDataManager::GetPlayerRarityByLevel() const {
    const auto& barrels = meta.globalConfig.floatingBarrels;
    if (!barrels || barrels->segmentsByLevel.empty()) return 0;
    const auto& segments = barrels->segmentsByLevel;
    const int level = playerGameData.playerStats.playerLevel;
    for (size_t i = 0; i < segments.size(); ++i)
        if (level < segments[i]) return static_cast<int>(i);
    return static_cast<int>(segments.size()) - 1;
}

}  // namespace InGameData
