/*
 * Shows and drives one sign-in method. Start creates the handler that matches `kind`, Update polls
 * its state every time it runs, and Show touches the widgets only when something changed. Presses
 * go to the login panel or to the account menu, and the result comes back through the polled
 * state.
 */
#include "ui/account/AccountConnectButton.h"

#include "accounts/auth/AuthMenu.h"
#include "accounts/auth/AuthServiceConnectButton.h"
#include "accounts/auth/PlayFabAuthMenuInformationHandler.h"
#include "accounts/localization/LocalizationReference.h"
#include "audio/IAudioManager.h"
#include "engine/core/ILogger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/account/AccountPanels.h"
#include "ui/screens/UIStyle.h"

namespace UI {

// Defined here because the header only forward-declares the handler's type, and the unique_ptr
// needs the full type to delete it.
AccountConnectButton::AccountConnectButton() = default;
AccountConnectButton::~AccountConnectButton() = default;

void AccountConnectButton::Inject(Accounts::AuthMenu* menu, Engine::ILogger* log, Audio::IAudioManager* audio) {
    authMenu = menu;
    logger = log;
    UIButtonBase::Inject(audio);
}

void AccountConnectButton::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &AccountConnectButton::Inject);
}

void AccountConnectButton::Start() {
    // Without a menu `started` stays false, so State returns null and Update does nothing.
    if (authMenu == nullptr) return;
    switch (kind) {
        case Kind::UserName: handler = std::make_unique<Accounts::PlayFabLoginButton>(*authMenu, logger); break;
        case Kind::Facebook: handler = std::make_unique<Accounts::FacebookLoginButton>(*authMenu, logger); break;
        case Kind::Google: handler = std::make_unique<Accounts::GooglePlayLoginButton>(*authMenu, logger); break;
    }
    handler->Start();
    started = true;
    Update();
}

// The casts rely on `kind` being the same as when Start made the handler; changing it afterwards
// would cast to the wrong type.
const Accounts::AuthServiceConnectButton* AccountConnectButton::State() const {
    if (!started) return nullptr;
    switch (kind) {
        case Kind::UserName: return &static_cast<const Accounts::PlayFabLoginButton&>(*handler).Button();
        case Kind::Facebook: return &static_cast<const Accounts::FacebookLoginButton&>(*handler).Button();
        case Kind::Google: return &static_cast<const Accounts::GooglePlayLoginButton&>(*handler).Button();
    }
    return nullptr;
}

void AccountConnectButton::Update() {
    const Accounts::AuthServiceConnectButton* state = State();
    if (state == nullptr) return;
    bool clickable = true;
    if (kind == Kind::UserName) clickable = static_cast<const Accounts::PlayFabLoginButton&>(*handler).Clickable();
    // Nothing to press while the menu is asking the backend.
    if (authMenu->LoadingIndicatorShown()) clickable = false;
    Show(*state, clickable);
}

void AccountConnectButton::Show(const Accounts::AuthServiceConnectButton& state, bool clickable) {
    // Done before the early return below, because loading can block the button while status and
    // information stay the same.
    if (IsInteractable() != clickable) SetInteractable(clickable);
    // Skips the colour, the string lookup and the text updates while nothing has changed.
    if (state.Status == shownStatus && state.Information == shownInformation) return;
    shownStatus = state.Status;
    shownInformation = state.Information;
    if (background != nullptr)
        background->SetColor(state.IsConnected() ? Style::Positive : Style::Negative);
    if (statusText != nullptr)
        statusText->SetText(Localization::LocalizationReference::GetString(state.IsConnected() ? ConnectedKey : DisconnectedKey));
    if (informationText != nullptr) informationText->SetText(state.Information);
}

void AccountConnectButton::OnSubmit() {
    if (authMenu == nullptr) return;
    switch (kind) {
        case Kind::UserName:
            // Opens the panel only; the login itself is started from there.
            if (panel != nullptr) panel->Open();
            break;
        case Kind::Facebook: authMenu->HandleFacebook(); break;
        case Kind::Google: authMenu->HandleGoogle(); break;
    }
}

}  // namespace UI
