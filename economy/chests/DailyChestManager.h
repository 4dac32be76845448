// DailyChestManager: owns the daily chest of the loaded player, counts the summons toward it,
// tells the daily-chest widget whether it can be opened and opens it.
//
// A main-scene component; main thread. Collaborators (injected): the data manager (the chest is
// rebuilt from each load's record on ObjectsReady, and every save takes it back from here), the
// gameplay event hub (every summon counts, ready or not), the economy manager, the wallet (the
// daily coin) and the popup manager (may be missing). The event hub must outlive it. Register
// it under its own type.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/registries/IPlayerDataSources.h"
#include "economy/chests/DailyChest.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Gameplay {
class GameplayEventManager;
namespace Detail {
class GoH;
class GoHSlot;
class Demon;
}  // namespace Detail
}  // namespace Gameplay
namespace InGameData {
class GameDataManager;
class IUIMessageManager;
}  // namespace InGameData

namespace Economy {

class EconomyManager;
class PlayerWallet;

class DailyChestManager : public Engine::Component, public InGameData::IDailyChestDataSource {
public:
    DailyChestManager() = default;
    ~DailyChestManager() override;

    void Inject(InGameData::GameDataManager* dataManager, Gameplay::GameplayEventManager* gameplayEvents,
                EconomyManager* economyManager, PlayerWallet* playerWallet,
                InGameData::IUIMessageManager* messageManager);
    void InjectDependencies(Engine::InjectionContext& context) override;

    // Raised after a successful opening, for the popups' app-rating sequence.
    Utility::Event<> OnChestOpened;

    const DailyChest& Chest() const { return chest; }
    bool Loaded() const { return loaded; }
    bool IsOpening() const { return opening; }

    // Both conditions hold on the game clock's date, the clock is running, the player data has
    // loaded, and no opening is in flight.
    bool CanOpen() const;
    bool IsWaitCompleted() const;
    // The game clock's next 00:00, and the time left to it with two figures ("5h 3m ").
    Utility::DateTime NextMidnight() const;
    std::string TimeToNextDayText() const;

    // Opens the chest when CanOpen. Success: the opening is stamped with the game clock's date,
    // the summons restart, OnChestOpened, a save, then `onOpened`. Failure: the backend's message
    // as an error popup (plain text), then `onError`; the chest keeps its state. Refused without
    // a call (and `onError` told) when the chest cannot be opened.
    void OpenChest(std::function<void()> onOpened, std::function<void(const std::string&)> onError);

    // IDailyChestDataSource
    InGameData::DailyChestData DailyChestToData() const override { return chest.ToData(); }

    static constexpr const char* NotReadyMessage = "The daily chest is not ready";

protected:
    void OnDestroy() override;

private:
    void HandleObjectsReady();
    void HandleDemonSummoned(Gameplay::Detail::GoH& goh, Gameplay::Detail::GoHSlot& slot, Gameplay::Detail::Demon& demon);
    int DailyRewardCoin() const;

    InGameData::GameDataManager* dataManager = nullptr;
    Engine::Ref<InGameData::GameDataManager> dataManagerRef;
    Gameplay::GameplayEventManager* gameplayEvents = nullptr;
    EconomyManager* economyManager = nullptr;
    PlayerWallet* playerWallet = nullptr;
    InGameData::IUIMessageManager* messageManager = nullptr;
    DailyChest chest;
    bool loaded = false;
    bool opening = false;
    // Answers that arrive after the component is gone see it expired.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Economy
