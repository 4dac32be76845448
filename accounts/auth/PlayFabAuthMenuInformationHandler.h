// PlayFabAuthMenuInformationHandler and its kinds: what the account menu's labels and buttons
// show for the current account information — the player id, and for each login method whether
// it is linked and under which name.
//
// Plain objects owned by the screen that shows them; main thread only. Each subscribes to the
// menu's OnAccountInformationUpdated when made (and leaves it when destroyed, or finds the
// menu gone); Start shows the information the menu holds now. Logs go to the optional logger.
#pragma once

#include <optional>
#include <string>

#include "accounts/auth/AuthMenu.h"
#include "accounts/auth/AuthServiceConnectButton.h"
#include "data/backend/SharedRecords.h"

namespace Engine {
class ILogger;
}

namespace Accounts {

class PlayFabAuthMenuInformationHandler {
public:
    explicit PlayFabAuthMenuInformationHandler(AuthMenu& menu, Engine::ILogger* logger = nullptr);
    virtual ~PlayFabAuthMenuInformationHandler();
    PlayFabAuthMenuInformationHandler(const PlayFabAuthMenuInformationHandler&) = delete;
    PlayFabAuthMenuInformationHandler& operator=(const PlayFabAuthMenuInformationHandler&) = delete;

    virtual void Start();

protected:
    virtual void OnAccountInformation(const std::optional<InGameData::UserAccountInfo>& info) = 0;
    void Log(const std::string& message) const;

private:
    void Updated();

    Engine::Ref<AuthMenu> menu;
    Engine::ILogger* logger;
};

class PlayFabAccountInformation final : public PlayFabAuthMenuInformationHandler {
public:
    using PlayFabAuthMenuInformationHandler::PlayFabAuthMenuInformationHandler;
    const std::string& Text() const { return text; }

protected:
    void OnAccountInformation(const std::optional<InGameData::UserAccountInfo>& info) override;

private:
    std::string text;
};

// Connected with the user name (and then not clickable: an account keeps its user name).
class PlayFabLoginButton final : public PlayFabAuthMenuInformationHandler {
public:
    using PlayFabAuthMenuInformationHandler::PlayFabAuthMenuInformationHandler;
    const AuthServiceConnectButton& Button() const { return button; }
    bool Clickable() const { return clickable; }

protected:
    void OnAccountInformation(const std::optional<InGameData::UserAccountInfo>& info) override;

private:
    AuthServiceConnectButton button;
    bool clickable = true;
};

class FacebookLoginButton final : public PlayFabAuthMenuInformationHandler {
public:
    using PlayFabAuthMenuInformationHandler::PlayFabAuthMenuInformationHandler;
    const AuthServiceConnectButton& Button() const { return button; }

protected:
    void OnAccountInformation(const std::optional<InGameData::UserAccountInfo>& info) override;

private:
    AuthServiceConnectButton button;
};

class GooglePlayLoginButton final : public PlayFabAuthMenuInformationHandler {
public:
    using PlayFabAuthMenuInformationHandler::PlayFabAuthMenuInformationHandler;
    const AuthServiceConnectButton& Button() const { return button; }

protected:
    void OnAccountInformation(const std::optional<InGameData::UserAccountInfo>& info) override;

private:
    AuthServiceConnectButton button;
};

}  // namespace Accounts
