/*
 * Turns the menu's account information into what each label or button shows. The constructor
 * subscribes Updated to the menu's event; Updated reads the information the menu holds and passes
 * it to the subclass's OnAccountInformation, which replaces the shown state. Missing information
 * gives an empty id or a disconnected button.
 */
#include "accounts/auth/PlayFabAuthMenuInformationHandler.h"

#include "engine/core/EngineLog.h"
#include "engine/core/ILogger.h"

namespace Accounts {

PlayFabAuthMenuInformationHandler::PlayFabAuthMenuInformationHandler(AuthMenu& menu, Engine::ILogger* logger)
    : menu(&menu), logger(logger) {
    menu.OnAccountInformationUpdated.Add(this, &PlayFabAuthMenuInformationHandler::Updated);
}

PlayFabAuthMenuInformationHandler::~PlayFabAuthMenuInformationHandler() {
    if (AuthMenu* m = menu.Get()) m->OnAccountInformationUpdated.Remove(this, &PlayFabAuthMenuInformationHandler::Updated);
}

// The first display is done here and not in the constructor, because OnAccountInformation is pure
// virtual there and the subclass is not built yet; call it once the object is complete.
void PlayFabAuthMenuInformationHandler::Start() {
    Updated();
}

void PlayFabAuthMenuInformationHandler::Updated() {
    if (AuthMenu* m = menu.Get()) OnAccountInformation(m->AccountInformation());
}

void PlayFabAuthMenuInformationHandler::Log(const std::string& message) const {
    if (logger != nullptr)
        logger->Log(message);
    else
        Engine::EngineLog::Info(message);
}

void PlayFabAccountInformation::OnAccountInformation(const std::optional<InGameData::UserAccountInfo>& info) {
    text = info ? info->PlayFabId : std::string();
}

void PlayFabLoginButton::OnAccountInformation(const std::optional<InGameData::UserAccountInfo>& info) {
    std::string username = info ? info->Username : std::string();
    Log("Data changed. Username: " + username);
    // An account can be present without a user name; that counts as not connected and stays
    // clickable.
    if (!username.empty()) {
        button.SetConnected(username);
        clickable = false;
    } else {
        button.SetDisconnected();
        clickable = true;
    }
}

void FacebookLoginButton::OnAccountInformation(const std::optional<InGameData::UserAccountInfo>& info) {
    Log("Information updated");
    if (info && info->FacebookInfo)
        button.SetConnected(info->FacebookInfo->FullName);
    else
        button.SetDisconnected();
}

void GooglePlayLoginButton::OnAccountInformation(const std::optional<InGameData::UserAccountInfo>& info) {
    std::string email = info && info->GoogleInfo ? info->GoogleInfo->GoogleEmail : std::string();
    std::string id = info && info->GoogleInfo ? info->GoogleInfo->GoogleId : std::string();
    Log("Information updated. Info: " + email + "," + id);
    // The presence of GoogleInfo decides, not the email: a linked account with an empty email
    // still shows as connected.
    if (info && info->GoogleInfo)
        button.SetConnected(email);
    else
        button.SetDisconnected();
}

}  // namespace Accounts
