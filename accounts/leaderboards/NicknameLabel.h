// NicknameLabel: the text a nickname label shows — the player's backend display name, or the
// localized "defaultNickname" text when there is none. At start it asks the backend for the
// player's profile; on every account-information update it takes the account's title display
// name. A failed profile request leaves the text as it was.
//
// Plain object owned by the screen; main thread only. The menu and client outlive it (an
// answer after it is gone is dropped).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "accounts/auth/PlayFabAuthMenuInformationHandler.h"

namespace InGameData {
class IBackendClient;
}

namespace Accounts {

class NicknameLabel final : public PlayFabAuthMenuInformationHandler {
public:
    static constexpr const char* DefaultNicknameKey = "defaultNickname";
    // Carried for the scene; the default shown is the localized one.
    static constexpr const char* DefaultDisplayName = "Commander";

    NicknameLabel(AuthMenu& menu, InGameData::IBackendClient* backendClient, Engine::ILogger* logger = nullptr);
    ~NicknameLabel() override;

    // The text shown for `name`.
    static std::string TextFor(std::string_view name);

    void Start() override;
    void SetDisplayName(std::string_view name) { text = TextFor(name); }
    const std::string& Text() const { return text; }

protected:
    void OnAccountInformation(const std::optional<InGameData::UserAccountInfo>& info) override;

private:
    InGameData::IBackendClient* backendClient;
    std::shared_ptr<NicknameLabel*> alive;
    std::string text;
};

// Puts the title display name into the nickname input field on every update.
class DisplayNicknameOnLoad final : public PlayFabAuthMenuInformationHandler {
public:
    using PlayFabAuthMenuInformationHandler::PlayFabAuthMenuInformationHandler;
    const std::string& InputField() const { return inputField; }

protected:
    void OnAccountInformation(const std::optional<InGameData::UserAccountInfo>& info) override;

private:
    std::string inputField;
};

}  // namespace Accounts
