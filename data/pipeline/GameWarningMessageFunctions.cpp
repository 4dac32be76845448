/*
 * Hands the store address to the platform before asking the application to quit, so the request
 * goes out while the app still runs.
 */
#include "data/pipeline/GameWarningMessageFunctions.h"

#include "engine/core/Application.h"

namespace InGameData {

void GameWarningMessageFunctions::OpenAppUpdateAndQuitApp() {
    platform.OpenURL(GetAppUpdateURL());
    QuitApp();
}

void GameWarningMessageFunctions::QuitApp() {
    app.Quit();
}

std::string GameWarningMessageFunctions::GetAppUpdateURL() const {
    return std::string(StoreDetailsPage) + "?id=" + platform.PackageIdentifier();
}

}  // namespace InGameData
