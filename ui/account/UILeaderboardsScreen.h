// UILeaderboardsScreen: the weekly and all-time boards, one at a time — the board loads each
// time the screen opens (and on the reload control), the next-board control cycles between
// the two, and the player's nickname sits at the top with the control that changes it. Load
// errors only log and leave the board empty.
//
// A UIScreen; main thread only. Collaborators (injected): the account menu and the backend
// client (for the nickname label), the logger. The builder sets the board logic
// (VisualLeaderboardsManager, with the view in the screen's container), the widgets and the
// nickname panel.
#pragma once

#include <memory>

#include "ui/screens/UIScreen.h"

namespace Engine {
class ILogger;
}
namespace Engine::UI {
class Text;
}
namespace Accounts {
class AuthMenu;
class NicknameLabel;
class VisualLeaderboardsManager;
}  // namespace Accounts
namespace InGameData {
class IBackendClient;
}

namespace UI {

class AccountPanel;
class UtilityButton;

class UILeaderboardsScreen final : public UIScreen {
public:
    Accounts::VisualLeaderboardsManager* leaderboards = nullptr;
    Engine::UI::Text* nicknameText = nullptr;
    UtilityButton* nextButton = nullptr;
    UtilityButton* reloadButton = nullptr;
    UtilityButton* nicknameButton = nullptr;
    AccountPanel* nicknamePanel = nullptr;

    UILeaderboardsScreen();
    ~UILeaderboardsScreen() override;
    void Inject(Accounts::AuthMenu* authMenu, InGameData::IBackendClient* backendClient, Engine::ILogger* logger);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void Show() override;
    void Reload();
    void ShowNext();
    void ChangeNickname();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Unsubscribe();

    Accounts::AuthMenu* authMenu = nullptr;
    InGameData::IBackendClient* backendClient = nullptr;
    Engine::ILogger* logger = nullptr;
    std::unique_ptr<Accounts::NicknameLabel> nickname;
};

}  // namespace UI
