// AccountStatusView: the account menu's own state on screen — the player id of the account
// being played, and the loading indicator while the menu waits for the backend (it stays up
// when the account information could not be read).
//
// Component of the account menu; main thread only. Collaborators (injected): the account menu
// and the logger. The builder sets the widgets.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"

namespace Engine {
class ILogger;
}
namespace Engine::UI {
class Text;
}
namespace Accounts {
class AuthMenu;
class PlayFabAccountInformation;
}  // namespace Accounts

namespace UI {

class AccountStatusView final : public Engine::Component {
public:
    Engine::UI::Text* playerIdText = nullptr;
    Engine::GameObject* loadingIndicator = nullptr;

    AccountStatusView();
    ~AccountStatusView() override;
    void Inject(Accounts::AuthMenu* authMenu, Engine::ILogger* logger);
    void InjectDependencies(Engine::InjectionContext& context) override;

protected:
    void Start() override;
    void Update() override;

private:
    Accounts::AuthMenu* authMenu = nullptr;
    Engine::ILogger* logger = nullptr;
    std::unique_ptr<Accounts::PlayFabAccountInformation> information;
};

}  // namespace UI
