// AccountPanels: the account's entry panels, each a card over the screen that opened it —
//
//   LoginPanel     user name and password: signs in (the user name lower-cased), links this
//                  device to that account and restarts the game on it; and sends the recovery
//                  mail to the e-mail typed.
//   RegisterPanel  user name, e-mail and password added to the account being played; the user
//                  name becomes its display name.
//   NicknamePanel  the display name the boards show, filled with the current one.
//
// The requests are the account logic's (PlayFabLoginUIManager, PlayFabRegisterUIManager,
// NicknameChangeUiHandler, on the panel's object); a panel copies its fields into them, follows
// their loading and visibility flags, and when the backend refuses says why on the panel itself
// (besides the error popup the logic shows). Passwords stay in the fields: nothing here logs or
// keeps them, and closing a panel empties its password field.
//
// Components of the panel objects; main thread only. The builder sets the widgets; the account
// menu is injected (the nickname panel needs it for the current name).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"

namespace Engine::UI {
class InputField;
class Text;
}  // namespace Engine::UI
namespace Accounts {
class AuthMenu;
class DisplayNicknameOnLoad;
class NicknameChangeUiHandler;
class PlayFabLoginUIManager;
class PlayFabRegisterUIManager;
}  // namespace Accounts
namespace InGameData {
struct BackendError;
}

namespace UI {

struct AccountExplanation;
class UtilityButton;

class AccountPanel : public Engine::Component {
public:
    Engine::UI::Text* errorText = nullptr;
    Engine::GameObject* loadingIndicator = nullptr;
    UtilityButton* closeButton = nullptr;

    virtual void Open();
    virtual void Close();
    // The explanation shown on the panel (empty when none).
    const std::string& ShownError() const;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Explain(const AccountExplanation& explanation);
    void ClearError();
    void ShowLoading(bool shown);
};

class LoginPanel final : public AccountPanel {
public:
    Engine::UI::InputField* usernameField = nullptr;
    Engine::UI::InputField* passwordField = nullptr;
    Engine::UI::InputField* emailField = nullptr;
    UtilityButton* loginButton = nullptr;
    UtilityButton* recoveryButton = nullptr;
    // The panel that registers instead.
    AccountPanel* registerPanel = nullptr;
    UtilityButton* registerButton = nullptr;

    void Login();
    void SendRecoveryEmail();
    void Close() override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Failed(const InGameData::BackendError& error);
    void OpenRegister();

    Accounts::PlayFabLoginUIManager* manager = nullptr;
    bool recovering = false;
};

class RegisterPanel final : public AccountPanel {
public:
    Engine::UI::InputField* usernameField = nullptr;
    Engine::UI::InputField* emailField = nullptr;
    Engine::UI::InputField* passwordField = nullptr;
    UtilityButton* registerButton = nullptr;

    void Register();
    void Close() override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Failed(const InGameData::BackendError& error);

    Accounts::PlayFabRegisterUIManager* manager = nullptr;
};

class NicknamePanel final : public AccountPanel {
public:
    Engine::UI::InputField* nicknameField = nullptr;
    UtilityButton* confirmButton = nullptr;

    NicknamePanel();
    ~NicknamePanel() override;
    void Inject(Accounts::AuthMenu* authMenu);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void Open() override;
    void Confirm();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Failed(const InGameData::BackendError& error);

    Accounts::AuthMenu* authMenu = nullptr;
    Accounts::NicknameChangeUiHandler* handler = nullptr;
    std::unique_ptr<Accounts::DisplayNicknameOnLoad> current;
    std::string sent;
};

}  // namespace UI
