// GameWarningMessageFunctions: what the warning panels' controls do — open the store page of the
// app and quit, or just quit.
//
// Main thread. The platform and the application must outlive the object.
#pragma once

#include <string>

#include "data/pipeline/INativeDialogs.h"

namespace Engine {
class Application;
}

namespace InGameData {

class GameWarningMessageFunctions {
public:
    GameWarningMessageFunctions(IAppPlatform& platform, Engine::Application& app) : platform(platform), app(app) {}

    static constexpr const char* StoreDetailsPage = "https://play.google.com/store/apps/details";

    void OpenAppUpdateAndQuitApp();
    void QuitApp();
    // The store page of the app: StoreDetailsPage with the query "id=<package identifier>".
    std::string GetAppUpdateURL() const;

private:
    IAppPlatform& platform;
    Engine::Application& app;
};

}  // namespace InGameData
