// GameWarningMessageManager: the service gate. Turns the data manager's version verdicts into
// native windows (forced update, suggested update, maintenance) and warns whenever the device
// is offline.
//
// Main-scene component; main thread. Collaborators (injected): GameDataManager, INativeDialogs,
// IAppPlatform and ILocalizedTexts (without texts the keys are shown). A forced update or
// maintenance quits the app when its window closes; only "no" to a suggested update goes on.
// Every verdict opens its own window, repeats included.
#pragma once

#include <memory>

#include "data/pipeline/DataType.h"
#include "data/pipeline/GameWarningMessageFunctions.h"
#include "data/pipeline/INativeDialogs.h"
#include "engine/core/Component.h"

namespace InGameData {

class GameDataManager;

class GameWarningMessageManager : public Engine::Component {
public:
    GameWarningMessageManager();
    ~GameWarningMessageManager() override;

    void Inject(GameDataManager* dataManager, INativeDialogs* dialogs, IAppPlatform* platform, ILocalizedTexts* texts);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void DisplayGameMantainanceErrorMesage(GameMantainanceError error);

    bool InternetIsReachable() const { return internetIsReachable; }
    bool DisplayDataErrorActivated() const { return displayDataErrorActivated; }
    bool NoInternetMessageShown() const { return internetUnreachablePopup; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::string Text(const char* key) const;
    GameWarningMessageFunctions* Functions();

    GameDataManager* dataManager = nullptr;
    INativeDialogs* dialogs = nullptr;
    IAppPlatform* platform = nullptr;
    ILocalizedTexts* texts = nullptr;
    std::unique_ptr<GameWarningMessageFunctions> functions;
    bool internetIsReachable = true;
    bool displayDataErrorActivated = false;
    bool internetUnreachablePopup = false;
};

}  // namespace InGameData
