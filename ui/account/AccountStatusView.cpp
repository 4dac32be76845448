/*
 * Polls the account objects on each Update and copies what changed to the widgets. Start builds
 * the information reader and needs the menu injected before it; without a menu no reader exists,
 * the id text is left alone and the indicator is held hidden.
 */
#include "ui/account/AccountStatusView.h"

#include "accounts/auth/AuthMenu.h"
#include "accounts/auth/PlayFabAuthMenuInformationHandler.h"
#include "engine/core/ILogger.h"
#include "engine/ui/Text.h"

namespace UI {

AccountStatusView::AccountStatusView() = default;
// Defined here, where the type held by the unique_ptr is complete.
AccountStatusView::~AccountStatusView() = default;

void AccountStatusView::Inject(Accounts::AuthMenu* menu, Engine::ILogger* log) {
    authMenu = menu;
    logger = log;
}

void AccountStatusView::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &AccountStatusView::Inject);
}

void AccountStatusView::Start() {
    if (authMenu == nullptr) return;
    information = std::make_unique<Accounts::PlayFabAccountInformation>(*authMenu, logger);
    information->Start();
}

void AccountStatusView::Update() {
    const bool loading = authMenu != nullptr && authMenu->LoadingIndicatorShown();
    if (loadingIndicator != nullptr && loadingIndicator->ActiveSelf() != loading) loadingIndicator->SetActive(loading);
    if (information != nullptr && playerIdText != nullptr && playerIdText->GetText() != information->Text())
        playerIdText->SetText(information->Text());
}

}  // namespace UI
