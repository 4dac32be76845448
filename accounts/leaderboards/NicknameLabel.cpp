/*
 * Keeps two player-name texts current: a label that falls back to a localized default, and an
 * input field that does not. The label has two sources, the profile request sent by Start and the
 * account-information updates; both end in SetDisplayName, so whichever arrives last wins.
 */
#include "accounts/leaderboards/NicknameLabel.h"

#include "accounts/localization/LocalizationReference.h"
#include "data/backend/IBackendClient.h"

namespace Accounts {

namespace {

std::string TitleDisplayName(const std::optional<InGameData::UserAccountInfo>& info) {
    return info && info->TitleInfo ? info->TitleInfo->DisplayName : std::string();
}

}  // namespace

NicknameLabel::NicknameLabel(AuthMenu& menu, InGameData::IBackendClient* backendClient, Engine::ILogger* logger)
    : PlayFabAuthMenuInformationHandler(menu, logger),
      backendClient(backendClient),
      alive(std::make_shared<NicknameLabel*>(this)) {}

NicknameLabel::~NicknameLabel() = default;

std::string NicknameLabel::TextFor(std::string_view name) {
    if (name.empty()) return Localization::LocalizationReference::GetString(DefaultNicknameKey);
    return std::string(name);
}

void NicknameLabel::Start() {
    PlayFabAuthMenuInformationHandler::Start();
    if (backendClient == nullptr) return;
    // The callback captures a weak_ptr to a token owned by the label, so once the label is gone
    // lock() gives null and no dangling pointer is used.
    std::weak_ptr<NicknameLabel*> weak = alive;
    backendClient->GetPlayerProfile(
        {},
        [weak](const InGameData::GetPlayerProfileResult& result) {
            auto self = weak.lock();
            if (!self) return;
            (*self)->SetDisplayName(result.PlayerProfile ? result.PlayerProfile->DisplayName : std::string());
        },
        {});
}

void NicknameLabel::OnAccountInformation(const std::optional<InGameData::UserAccountInfo>& info) {
    // Absent info keeps the current text, while info without a title gives an empty name and so
    // the default.
    if (!info) return;
    SetDisplayName(TitleDisplayName(info));
}

void DisplayNicknameOnLoad::OnAccountInformation(const std::optional<InGameData::UserAccountInfo>& info) {
    inputField = TitleDisplayName(info);
}

}  // namespace Accounts
