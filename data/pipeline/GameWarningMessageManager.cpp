/*
 * Turns the verdicts of the data manager's version gate into native windows and, separately,
 * watches the network on each Update. The gate handler is subscribed in Awake and removed in
 * OnDestroy, and the answers to its windows act through a copied GameWarningMessageFunctions. The
 * network popup instead reports back to this component through an Engine::Ref, since closing it
 * changes a flag here.
 */
#include "data/pipeline/GameWarningMessageManager.h"

#include "data/pipeline/GameDataManager.h"
#include "engine/core/Application.h"
#include "engine/core/EngineLog.h"
#include "engine/core/InjectionContext.h"

namespace InGameData {

GameWarningMessageManager::GameWarningMessageManager() = default;
GameWarningMessageManager::~GameWarningMessageManager() = default;

void GameWarningMessageManager::Inject(GameDataManager* dataManager, INativeDialogs* dialogs, IAppPlatform* platform,
                                       ILocalizedTexts* texts) {
    this->dataManager = dataManager;
    this->dialogs = dialogs;
    this->platform = platform;
    this->texts = texts;
}

void GameWarningMessageManager::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &GameWarningMessageManager::Inject);
}

void GameWarningMessageManager::Awake() {
    if (dataManager == nullptr) return Engine::EngineLog::Error("GameWarningMessageManager: no data manager");
    dataManager->OnGameMantainanceError.Add(this, &GameWarningMessageManager::DisplayGameMantainanceErrorMesage);
}

void GameWarningMessageManager::OnDestroy() {
    if (dataManager != nullptr)
        dataManager->OnGameMantainanceError.Remove(this, &GameWarningMessageManager::DisplayGameMantainanceErrorMesage);
}

// Without a text source the key itself is shown, so a window still has some content.
std::string GameWarningMessageManager::Text(const char* key) const {
    return texts != nullptr ? texts->GetString(key) : std::string(key);
}

// Created on first use and then reused; null as long as there is no platform, which callers must
// check.
GameWarningMessageFunctions* GameWarningMessageManager::Functions() {
    if (!functions && platform != nullptr) functions = std::make_unique<GameWarningMessageFunctions>(*platform, App());
    return functions.get();
}

void GameWarningMessageManager::DisplayGameMantainanceErrorMesage(GameMantainanceError error) {
    displayDataErrorActivated = true;
    if (dialogs == nullptr || Functions() == nullptr)
        return Engine::EngineLog::Error("GameWarningMessageManager: no native dialogs or platform");
    // A window may close after this component is gone; the app and the platform outlive it.
    GameWarningMessageFunctions actions = *Functions();
    auto quit = [actions](MessageState) mutable { actions.QuitApp(); };
    switch (error) {
        case GameMantainanceError::forceUpdate:
            // The window offers no way to decline: its callback ignores the state, opens the store
            // page and quits.
            dialogs->ShowMessage(Text("warning_updateTitle"), Text("warning_updateRequired"),
                                 Text("warning_updateButton"),
                                 [actions](MessageState) mutable { actions.OpenAppUpdateAndQuitApp(); });
            break;
        case GameMantainanceError::suggestUpdate:
            dialogs->ShowDialog(Text("warning_updateTitle"), Text("warning_updateSuggested"),
                                Text("warning_updateButton"), Text("warning_noButton"), actions.GetAppUpdateURL(),
                                [quit](MessageState state) mutable {
                                    // NO lets the player carry on with the current version; every
                                    // other state quits. The callback does not open the store page
                                    // itself, because the dialog has been given its address.
                                    if (state != MessageState::NO) quit(state);
                                });
            break;
        case GameMantainanceError::underMantainance:
            dialogs->ShowMessage(Text("warning_onMaintenanceTitle"), Text("warning_onMaintenanceDescription"),
                                 Text("preloadedWord_ok"), quit);
            break;
    }
}

void GameWarningMessageManager::Update() {
    if (platform == nullptr) return;
    internetIsReachable = platform->InternetReachability() != NetworkReachability::NotReachable;
    // One popup at a time: while the flag is set, further updates show nothing. If the network is
    // still unreachable after the popup closes, the next update opens it again.
    if (internetIsReachable || internetUnreachablePopup || dialogs == nullptr) return;
    // The flag is set before the call so that a callback running inside ShowMessage could clear it
    // without being overwritten.
    internetUnreachablePopup = true;
    Engine::Ref<GameWarningMessageManager> self(this);
    dialogs->ShowMessage(Text("warning_noInternetTitle"), Text("warning_noInternetDescription"),
                         Text("warning_noInternetButton"), [self](MessageState) {
                             if (auto* manager = self.Get()) manager->internetUnreachablePopup = false;
                         });
}

}  // namespace InGameData
