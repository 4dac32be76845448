/*
 * Fills the scene's container with the objects that injection hands out. Components come as plain
 * pointers from the parts struct that the scene builder has filled, and process-level objects come
 * from the services; the container borrows both. A few small adapters are made here and handed
 * over as shared pointers. One object is often registered under several types, so that callers can
 * ask for a narrow interface and still reach the same state.
 */
#include "apps/umbrak/SceneContextInstaller.h"

#include <memory>

#include "accounts/auth/FacebookAuth.h"
#include "accounts/auth/GooglePlayAuth.h"
#include "accounts/auth/LoggerStandard.h"
#include "accounts/auth/PlayFabAuth.h"
#include "accounts/localization/LocalizationManager.h"
#include "apps/umbrak/CoreManagers.h"
#include "apps/umbrak/GameAdapters.h"
#include "apps/umbrak/HeadlessStatus.h"
#include "data/messages/HeadlessUIMessageManager.h"
#include "data/pipeline/DataReaderPlayFab.h"
#include "data/pipeline/DataWriterPlayFab.h"
#include "data/pipeline/GameDataManager.h"
#include "economy/chests/DailyChestManager.h"
#include "economy/chests/TempFirstTimePackage.h"
#include "economy/store/EconomyManager.h"
#include "economy/store/PlayFabStoreFactory.h"
#include "economy/wallet/PlayerWallet.h"
#include "progression/challenges/ChallengeManager.h"
#include "progression/notifications/NotificationsManager.h"
#include "progression/trophyroad/TrophyRoadManager.h"

namespace UmbrakGame {

void SceneContextInstaller::SetContainer() {
    // The scene's managers.
    SetValue<InGameData::GameDataManager>(parts.DataManager);
    // Lookups go by exact type, so the registration of the concrete data manager does not answer
    // for its interfaces. Each interface needs its own line, here and for the other managers
    // below.
    SetValue<Gameplay::IGameDataSource>(parts.DataManager);
    SetValue<Gameplay::IGameplayEventSource>(parts.DataManager);
    SetValue<Gameplay::IPlayerManagerData>(parts.DataManager);
    SetValue<InGameData::DataReader>(parts.Reader);
    SetValue<InGameData::DataReaderPlayFab>(parts.Reader);
    SetValue<InGameData::DataWriter>(parts.Writer);
    SetValue<CoreManagers>(parts.Managers);
    // The event manager and the player are reached through CoreManagers, which is dereferenced
    // right here. Unlike the parts that are merely passed on, parts.Managers must therefore not be
    // null.
    SetValue<Gameplay::GameplayEventManager>(&parts.Managers->GameplayEvents());
    SetValue<Gameplay::PlayerManager>(&parts.Managers->Player());
    SetValue<Gameplay::ChallengeManager>(parts.Challenges);
    SetValue<InGameData::IChallengeManagerLink>(parts.Challenges);
    // The screens' popups when there are screens, else the log lines of the headless manager.
    InGameData::IUIMessageManager* messages =
        parts.ScreenMessages != nullptr ? parts.ScreenMessages : static_cast<InGameData::IUIMessageManager*>(parts.Messages);
    // Both popup interfaces get the manager chosen above, so stacked messages and plain popups end
    // up in the same place.
    SetValue<InGameData::IUIMessageManager>(messages);
    SetValue<Gameplay::IStackableMessages>(messages);
    // The concrete type gives the headless manager even when screens are present; only the
    // interfaces switch over.
    SetValue<InGameData::HeadlessUIMessageManager>(parts.Messages);
    SetValue<Localization::LocalizationManager>(parts.Localization);
    SetValue<HeadlessStatus>(parts.Status);
    SetValue<Economy::EconomyManager>(parts.Economy);
    SetValue<Economy::PlayerWallet>(parts.Wallet);
    // The inventory and demon wallet views are the same wallet component, so a change made through
    // one is seen through the others.
    SetValue<Economy::IPlayerInventory>(parts.Wallet);
    SetValue<InGameData::IDemonWallet>(parts.Wallet);
    SetValue<Economy::DailyChestManager>(parts.DailyChest);
    SetValue<Economy::TempFirstTimePackage>(parts.StarterPack);
    SetValue<Gameplay::TrophyRoadManager>(parts.TrophyRoad);
    SetValue<Gameplay::NotificationsManager>(parts.Notifications);
    SetValue<Economy::IManaFullScheduler>(parts.Notifications);
    SetValue<Accounts::PlayFabAuth>(parts.Auth);
    SetValue<Accounts::FacebookAuth>(parts.Facebook);
    SetValue<Accounts::GooglePlayAuth>(parts.GooglePlay);
    // A plain object made with the installer.
    SetValue<Economy::PlayFabStoreFactory>(std::make_shared<Economy::PlayFabStoreFactory>(services.Backend()));

    // The data layer's views of the higher layers, owned here.
    auto localization = std::make_shared<LocalizationSetup>(parts.Localization);
    // This raw pointer does not keep the adapter alive, and the local shared pointer ends with
    // this method. The shared pointer registered on the next line carries the ownership, so the
    // two lines belong together.
    SetValue<InGameData::ILocalizationSetup>(localization.get());
    SetValue<InGameData::ILocalizedTexts>(std::static_pointer_cast<InGameData::ILocalizedTexts>(localization));
    // Built on the popup manager chosen above, so error messages go to the screens when there are
    // any and to the headless manager otherwise.
    SetValue<InGameData::IErrorMessageDisplay>(std::static_pointer_cast<InGameData::IErrorMessageDisplay>(
        std::make_shared<ErrorMessageDisplay>(messages)));

    // The process-level services.
    SetValue<GameServices>(&services);
    // From here on most entries are addresses of objects held by the services. They outlive the
    // scene, so a reload registers the same objects again and their state carries over.
    SetValue<GameOutcome>(&services.Outcome());
    SetValue<InGameData::IBackendClient>(&services.Backend());
    // The data pipeline's backend is a separate registration from the backend client above; a
    // class gets one or the other by the type it asks for.
    SetValue<InGameData::IDataBackend>(&services.DataBackend());
    SetValue<InGameData::UmbrakGameSettings>(&services.GameSettings());
    // Lines to the engine log, which the game log is.
    SetValue<Engine::ILogger>(std::static_pointer_cast<Engine::ILogger>(std::make_shared<Accounts::LoggerStandard>()));
    SetValue<Engine::IDeviceSettings>(&services.Settings());
    SetValue<Platform::IDeviceIdentifier>(&services.DeviceIdentifier());
    SetValue<Platform::INativeDialogs>(&services.Dialogs());
    SetValue<Platform::IInternetReachability>(&services.Reachability());
    SetValue<Platform::IUrlOpener>(&services.UrlOpener());
    SetValue<Platform::IAppLifecycle>(&services.Lifecycle());
    SetValue<Platform::ISystemLanguage>(&services.SystemLanguage());
    // Not the same type as Platform::INativeDialogs above, despite the shared short name: the data
    // layer has its own interface. GateServices() answers both for it and for IAppPlatform.
    SetValue<InGameData::INativeDialogs>(&services.GateServices());
    SetValue<InGameData::IAppPlatform>(&services.GateServices());
    SetValue<Platform::ILocalNotifications>(&services.LocalNotifications());
    SetValue<Platform::IPlatformStore>(&services.PlatformStore());
}

}  // namespace UmbrakGame
