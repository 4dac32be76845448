// MainSceneParts: the components of the loaded main scene, as its builder made them — what the
// scene container registers, and what the program and the tests read (the data manager, the
// status, the login). Refilled by every (re)load of the scene; empty pointers before the first
// one. Main thread only.
#pragma once

namespace InGameData {
class DataReaderPlayFab;
class DataWriterPlayFab;
class GameDataManager;
class DataBackupManager;
class GameWarningMessageManager;
class HeadlessUIMessageManager;
class IUIMessageManager;
class DataChangesDetector;
}  // namespace InGameData
namespace Localization {
class LocalizationManager;
}
namespace Gameplay {
class GameTurnManager;
class ChallengeManager;
class TrophyRoadManager;
class NotificationsManager;
}  // namespace Gameplay
namespace Economy {
class EconomyManager;
class PlayerWallet;
class DailyChestManager;
class TempFirstTimePackage;
}  // namespace Economy
namespace Accounts {
class PlayFabAuth;
class FacebookAuth;
class GooglePlayAuth;
class LoginWithDeviceIdOnStart;
class LoadPlayfabDataWhenLoggedIn;
class UpdateCurrentDeviceId;
}  // namespace Accounts

namespace UmbrakGame {

class CoreManagers;
class HeadlessStatus;
class ScriptRunner;

struct MainSceneParts {
    InGameData::DataReaderPlayFab* Reader = nullptr;
    InGameData::DataWriterPlayFab* Writer = nullptr;
    InGameData::GameDataManager* DataManager = nullptr;
    InGameData::DataBackupManager* Backups = nullptr;
    Accounts::PlayFabAuth* Auth = nullptr;
    Accounts::FacebookAuth* Facebook = nullptr;
    Accounts::GooglePlayAuth* GooglePlay = nullptr;
    Accounts::LoadPlayfabDataWhenLoggedIn* LoadWhenLoggedIn = nullptr;
    Accounts::LoginWithDeviceIdOnStart* Login = nullptr;
    Accounts::UpdateCurrentDeviceId* DeviceGuard = nullptr;
    Economy::EconomyManager* Economy = nullptr;
    Economy::PlayerWallet* Wallet = nullptr;
    Economy::DailyChestManager* DailyChest = nullptr;
    Economy::TempFirstTimePackage* StarterPack = nullptr;
    Gameplay::TrophyRoadManager* TrophyRoad = nullptr;
    Gameplay::NotificationsManager* Notifications = nullptr;
    CoreManagers* Managers = nullptr;
    Localization::LocalizationManager* Localization = nullptr;
    InGameData::HeadlessUIMessageManager* Messages = nullptr;
    // The screens' popup manager when the game has screens (set by MainSceneConfig::AddScreens):
    // the container then gives it, not the headless one, to whoever asks for the popups.
    InGameData::IUIMessageManager* ScreenMessages = nullptr;
    InGameData::GameWarningMessageManager* Warnings = nullptr;
    Gameplay::ChallengeManager* Challenges = nullptr;
    Gameplay::GameTurnManager* Clock = nullptr;
    InGameData::DataChangesDetector* ChangesDetector = nullptr;
    HeadlessStatus* Status = nullptr;
    ScriptRunner* Script = nullptr;
};

}  // namespace UmbrakGame
