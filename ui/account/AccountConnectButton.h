// AccountConnectButton: one sign-in method of the account menu — a button that shows whether
// the method is linked (green, "CONNECTED", the linked name) or not (red, "CONNECT NOW!").
// Facebook and Google link when unlinked and unlink when linked (through the account menu);
// the user-name button opens the login panel, and only while the account has no user name.
//
// A UIButtonBase; main thread only. Collaborators (injected): the account menu (without it the
// button does nothing) and the logger. The builder sets the kind, the widgets and the panel.
#pragma once

#include <memory>
#include <string>

#include "ui/screens/UIButtonBase.h"

namespace Engine {
class ILogger;
}
namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI
namespace Accounts {
class AuthMenu;
class PlayFabAuthMenuInformationHandler;
struct AuthServiceConnectButton;
}  // namespace Accounts

namespace UI {

class AccountPanel;

class AccountConnectButton final : public UIButtonBase {
public:
    enum class Kind { UserName, Facebook, Google };
    static constexpr const char* ConnectedKey = "account_connected";
    static constexpr const char* DisconnectedKey = "account_connectNow";

    Kind kind = Kind::UserName;
    Engine::UI::Image* background = nullptr;
    Engine::UI::Text* statusText = nullptr;
    Engine::UI::Text* informationText = nullptr;
    // Opened by the user-name button.
    AccountPanel* panel = nullptr;

    AccountConnectButton();
    ~AccountConnectButton() override;
    void Inject(Accounts::AuthMenu* authMenu, Engine::ILogger* logger, Audio::IAudioManager* audio);
    void InjectDependencies(Engine::InjectionContext& context) override;

    // What the button shows now (none before it started).
    const Accounts::AuthServiceConnectButton* State() const;

protected:
    void Start() override;
    void Update() override;
    void OnSubmit() override;

private:
    void Show(const Accounts::AuthServiceConnectButton& state, bool clickable);

    Accounts::AuthMenu* authMenu = nullptr;
    Engine::ILogger* logger = nullptr;
    std::unique_ptr<Accounts::PlayFabAuthMenuInformationHandler> handler;
    std::string shownStatus;
    std::string shownInformation;
    bool started = false;
};

}  // namespace UI
