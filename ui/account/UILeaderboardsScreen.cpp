/*
 * Connects the leaderboards screen's buttons to the board logic and the nickname panel, and keeps
 * the nickname text current. Each Show reloads the boards, while Start builds the label source
 * from the injected collaborators and Update copies its text when it changes. Widgets and board
 * logic may be left unset: the null checks turn the matching control or text into a no-op.
 */
#include "ui/account/UILeaderboardsScreen.h"

#include "accounts/auth/AuthMenu.h"
#include "accounts/leaderboards/LeaderboardsManager.h"
#include "accounts/leaderboards/NicknameLabel.h"
#include "data/backend/IBackendClient.h"
#include "engine/core/ILogger.h"
#include "accounts/leaderboards/VisualLeaderboardsManager.h"
#include "engine/ui/Text.h"
#include "ui/account/AccountPanels.h"
#include "ui/screens/UtilityButton.h"

namespace UI {

UILeaderboardsScreen::UILeaderboardsScreen() = default;
// Defined here because deleting the nickname label needs its full type, which the header only
// declares.
UILeaderboardsScreen::~UILeaderboardsScreen() = default;

void UILeaderboardsScreen::Inject(Accounts::AuthMenu* menu, InGameData::IBackendClient* client, Engine::ILogger* log) {
    authMenu = menu;
    backendClient = client;
    logger = log;
}

void UILeaderboardsScreen::InjectDependencies(Engine::InjectionContext& context) {
    // This override replaces the base one, so the base must be called for UIScreen to receive its
    // own dependencies.
    UIScreen::InjectDependencies(context);
    context.Call(this, &UILeaderboardsScreen::Inject);
}

void UILeaderboardsScreen::Awake() {
    UIScreen::Awake();
    if (nextButton != nullptr) nextButton->OnSubmitted.Add(this, &UILeaderboardsScreen::ShowNext);
    if (reloadButton != nullptr) reloadButton->OnSubmitted.Add(this, &UILeaderboardsScreen::Reload);
    if (nicknameButton != nullptr) nicknameButton->OnSubmitted.Add(this, &UILeaderboardsScreen::ChangeNickname);
}

// Mirrors the subscriptions made in Awake; a button added there must be removed here too.
void UILeaderboardsScreen::Unsubscribe() {
    if (nextButton != nullptr) nextButton->OnSubmitted.Remove(this, &UILeaderboardsScreen::ShowNext);
    if (reloadButton != nullptr) reloadButton->OnSubmitted.Remove(this, &UILeaderboardsScreen::Reload);
    if (nicknameButton != nullptr) nicknameButton->OnSubmitted.Remove(this, &UILeaderboardsScreen::ChangeNickname);
}

void UILeaderboardsScreen::OnDestroy() {
    Unsubscribe();
    nickname.reset();
}

// A fresh board on every visit: the scores change with every save.
void UILeaderboardsScreen::Show() {
    UIScreen::Show();
    Reload();
}

void UILeaderboardsScreen::Start() {
    UIScreen::Start();
    // Without a menu no label source is built, and Update then leaves the nickname text as it is.
    if (authMenu == nullptr) return;
    nickname = std::make_unique<Accounts::NicknameLabel>(*authMenu, backendClient, logger);
    nickname->Start();
}

void UILeaderboardsScreen::Update() {
    UIScreen::Update();
    if (nickname != nullptr && nicknameText != nullptr && nicknameText->GetText() != nickname->Text())
        nicknameText->SetText(nickname->Text());
}

void UILeaderboardsScreen::Reload() {
    if (leaderboards != nullptr) leaderboards->Reload();
}

void UILeaderboardsScreen::ShowNext() {
    // Each check guards the next one, which reads through it. An empty list has no board to step
    // to, so the press is ignored.
    if (leaderboards != nullptr && leaderboards->Manager() != nullptr && !leaderboards->Manager()->Leaderboards.empty())
        leaderboards->ShowNext();
}

void UILeaderboardsScreen::ChangeNickname() {
    // Open is virtual, so a NicknamePanel set here fills in the current name before it appears.
    if (nicknamePanel != nullptr) nicknamePanel->Open();
}

}  // namespace UI
