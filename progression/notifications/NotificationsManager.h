// NotificationsManager: turns the game state into the phone's local notifications — a gate
// opens, a gate with rewards to collect closes, the summoned demons are ready, mana is full, a
// new day begins, a new challenge is due. Each notification has a text id (base id + extra id);
// scheduling an id again replaces the earlier one.
//
// A main-scene component; main thread. Collaborators (injected): the data manager, the popup
// manager, the wallet (mana), the event hub and the phone's notification service (without a
// service nothing is scheduled). Texts come from the LocalizationText on the same object when there is one, else
// from LocalizationReference. Injection subscribes the closing-gate check to the hub's summons
// and unsummons. At Start it cancels every notification, registers the default channel, waits
// until the data has loaded and the clock runs live (the catch-up is over), then schedules the
// gates, the new day and the ready demons. The data manager, hub and service must outlive it.
// Registered in the scene container under its own type and under Economy::IManaFullScheduler.
#pragma once

#include <string>
#include <vector>

#include "economy/wallet/IManaFullScheduler.h"
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "progression/notifications/NotificationChannel.h"

namespace Economy {
class PlayerWallet;
}
namespace Platform {
class ILocalNotifications;
}
namespace InGameData {
class GameDataManager;
class IUIMessageManager;
}  // namespace InGameData

namespace Gameplay {

class GameplayEventManager;
namespace Detail {
class Demon;
class GoH;
class GoHSlot;
}  // namespace Detail

class NotificationsManager : public Engine::Component, public Economy::IManaFullScheduler {
public:
    static constexpr const char* OpeningGoH = "openingGoh";
    static constexpr const char* ClosingGoH = "closingGoh";
    static constexpr const char* DemonsReady = "demonsReady";
    static constexpr const char* ManaFull = "manaFull";
    static constexpr const char* Daily = "daily";
    static constexpr const char* ChallengeAvailable = "challengeAvailable";
    static constexpr const char* TitleSuffix = "Title";
    static constexpr const char* DescriptionSuffix = "Description";
    static constexpr const char* DefaultChannelId = "default";

    NotificationsManager() = default;
    ~NotificationsManager() override;

    void Inject(InGameData::GameDataManager* dataManager, InGameData::IUIMessageManager* messageManager,
                Economy::PlayerWallet* playerWallet, GameplayEventManager* eventManager,
                Platform::ILocalNotifications* notifications);
    void InjectDependencies(Engine::InjectionContext& context) override;

    // Schedules `baseId` + `extraId` at a game-clock date; `parameter` (a localization key, or
    // empty) fills the text's {0} with its own text.
    void Notify(const std::string& baseId, ::Utility::DateTime eventDate, const std::string& extraId,
                const std::string& parameter);
    // The same at an offset from the game clock's now.
    void Notify(const std::string& baseId, int hours, int minutes, int seconds, const std::string& extraId,
                const std::string& parameter);
    // "manaFull" when the wallet's regeneration reaches the cap; nothing when mana is at or above
    // it (an earlier "manaFull" stays), or without a wallet.
    void ScheduleManaFull() override;
    // The same for the given balance, cap and seconds per regeneration tick of one mana.
    void ScheduleManaFull(int mana, int manaCap, int manaSecondsBetween);
    // "demonsReady" when the last summoned demon is ready (or its gate closes first); nothing
    // without a summoned demon whose time is still ahead.
    void DemonsReadyToClaim();
    // Cancels it while it is scheduled; one already shown in the tray stays.
    void RemoveScheduledNotification(const std::string& customId);
    // Becomes the default channel (vibration on).
    void CreateAndroidChannel(const std::string& id, const std::string& name, NotificationImportance importance,
                              const std::string& description);

    const NotificationChannel& DefaultChannel() const { return defaultChannel; }
    // The start-up scheduling has run.
    bool StartUpScheduled() const { return startUpScheduled; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine ScheduleWhenCaughtUp();
    void ScheduleGates();
    void CheckOpeningGoH(Detail::GoH& goh);
    void CheckClosingGoH(Detail::GoH& goh, Detail::GoHSlot& slot, Detail::Demon& demon);
    void HandleDestroyingGoH(Detail::GoH& goh);
    void ScheduleDaily();
    void Schedule(const std::string& baseId, const std::string& extraId, const std::string& parameter, int hours,
                  int minutes, int seconds);
    std::string Localize(const std::string& key, const std::string& parameter) const;
    void Unsubscribe();

    InGameData::GameDataManager* dataManager = nullptr;
    InGameData::IUIMessageManager* messageManager = nullptr;
    Economy::PlayerWallet* playerWallet = nullptr;
    GameplayEventManager* eventManager = nullptr;
    Platform::ILocalNotifications* notifications = nullptr;
    NotificationChannel defaultChannel;
    std::vector<Detail::GoH*> watchedGates;
    bool startUpScheduled = false;
};

}  // namespace Gameplay
