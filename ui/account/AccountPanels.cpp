/*
 * Connects the widgets of the account panels to the request logic that sits on the same object. A
 * button press copies the fields into the logic component and starts a request. From then on
 * Update polls that component: its loading flag drives the indicator, and a lowered PanelShown
 * means the work is done and closes the panel. A refusal comes back through an event instead and
 * is explained on the panel, which stays open. AccountPanel holds the shared open, close, error
 * and loading steps, so an override must call the base version as well.
 */
#include "ui/account/AccountPanels.h"

#include "accounts/auth/AuthMenu.h"
#include "accounts/auth/PlayFabLoginUIManager.h"
#include "accounts/auth/PlayFabRegisterUIManager.h"
#include "accounts/leaderboards/NicknameChangeUiHandler.h"
#include "accounts/leaderboards/NicknameLabel.h"
#include "accounts/localization/LocalizationReference.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "ui/account/AccountErrors.h"
#include "ui/screens/UtilityButton.h"

namespace UI {

namespace {

// The static empty string outlives the call, so the returned reference stays valid for a panel
// built without that field.
const std::string& AccountFieldText(const Engine::UI::InputField* field) {
    static const std::string none;
    return field != nullptr ? field->GetText() : none;
}

}  // namespace

// --- AccountPanel ------------------------------------------------------------------------

void AccountPanel::Awake() {
    // Close is virtual, so the button runs the derived version: on the login and register panels
    // it also empties the password.
    if (closeButton != nullptr) closeButton->OnSubmitted.Add(this, &AccountPanel::Close);
}

void AccountPanel::OnDestroy() {
    if (closeButton != nullptr) closeButton->OnSubmitted.Remove(this, &AccountPanel::Close);
}

// Error and indicator are reset before the object is activated, so a reopened panel does not show
// what was left from the last visit.
void AccountPanel::Open() {
    ClearError();
    ShowLoading(false);
    Object().SetActive(true);
}

void AccountPanel::Close() { Object().SetActive(false); }

const std::string& AccountPanel::ShownError() const {
    static const std::string none;
    return errorText != nullptr ? errorText->GetText() : none;
}

void AccountPanel::Explain(const AccountExplanation& explanation) {
    if (errorText == nullptr) return;
    // Only keys go through the localization lookup; a backend message is set exactly as received.
    errorText->SetText(explanation.isKey ? Localization::LocalizationReference::GetString(explanation.text)
                                         : explanation.text);
    errorText->Object().SetActive(true);
}

void AccountPanel::ClearError() {
    if (errorText == nullptr) return;
    errorText->SetText("");
    errorText->Object().SetActive(false);
}

void AccountPanel::ShowLoading(bool shown) {
    // Update calls this on every pass, so the state is compared first and SetActive runs only on a
    // change.
    if (loadingIndicator != nullptr && loadingIndicator->ActiveSelf() != shown) loadingIndicator->SetActive(shown);
}

// --- LoginPanel --------------------------------------------------------------------------

void LoginPanel::Awake() {
    AccountPanel::Awake();
    // The logic must be on this same object. When it is not found, the pointer stays null and
    // Login, SendRecoveryEmail and Update return at once, though closing and switching to
    // registration still work.
    manager = Object().GetComponent<Accounts::PlayFabLoginUIManager>();
    if (manager != nullptr) manager->OnRequestFailed.Add(this, &LoginPanel::Failed);
    if (loginButton != nullptr) loginButton->OnSubmitted.Add(this, &LoginPanel::Login);
    if (recoveryButton != nullptr) recoveryButton->OnSubmitted.Add(this, &LoginPanel::SendRecoveryEmail);
    if (registerButton != nullptr) registerButton->OnSubmitted.Add(this, &LoginPanel::OpenRegister);
}

void LoginPanel::OnDestroy() {
    AccountPanel::OnDestroy();
    if (manager != nullptr) manager->OnRequestFailed.Remove(this, &LoginPanel::Failed);
    if (loginButton != nullptr) loginButton->OnSubmitted.Remove(this, &LoginPanel::Login);
    if (recoveryButton != nullptr) recoveryButton->OnSubmitted.Remove(this, &LoginPanel::SendRecoveryEmail);
    if (registerButton != nullptr) registerButton->OnSubmitted.Remove(this, &LoginPanel::OpenRegister);
    manager = nullptr;
}

void LoginPanel::Login() {
    if (manager == nullptr) return;
    ClearError();
    // Both requests report failure through the same event, so this flag remembers which one was
    // started last and Failed picks its wording from it.
    recovering = false;
    // Raised before the request because Update reads a lowered flag as "finished" and would close
    // the panel.
    manager->PanelShown = true;
    manager->UsernameField = AccountFieldText(usernameField);
    manager->PasswordField = AccountFieldText(passwordField);
    manager->Login();
    // The request holds the password now; the panel's copy goes.
    manager->PasswordField.clear();
}

void LoginPanel::SendRecoveryEmail() {
    if (manager == nullptr) return;
    ClearError();
    recovering = true;
    manager->PanelShown = true;
    manager->EmailField = AccountFieldText(emailField);
    manager->LoadingIndicatorShown = true;
    manager->SendAccountRecoveryEmail();
}

void LoginPanel::OpenRegister() {
    if (registerPanel == nullptr) return;
    // Close runs first, so the two cards are not up together and the typed password is emptied.
    // The null check above comes before it, otherwise the player would be left with no panel at
    // all.
    Close();
    registerPanel->Open();
}

void LoginPanel::Close() {
    // Only the password is emptied; the user name and e-mail stay as typed for the next time the
    // panel opens.
    if (passwordField != nullptr) passwordField->SetText("");
    AccountPanel::Close();
}

void LoginPanel::Failed(const InGameData::BackendError& error) {
    // For example, code 1001 gives "login_unknownEmail" after a recovery request and
    // "login_wrongCredentials" after a login.
    Explain(recovering ? AccountErrors::ForRecovery(error) : AccountErrors::ForLogin(error));
}

void LoginPanel::Update() {
    if (manager == nullptr) return;
    ShowLoading(manager->LoadingIndicatorShown);
    if (!manager->PanelShown) {
        // Done: the logic hid the panel (the game restarts on the account it signed in to).
        manager->PanelShown = true;
        // Left raised, this flag would bring the indicator back on the first Update after the
        // panel is opened again.
        manager->LoadingIndicatorShown = false;
        Close();
    }
}

// --- RegisterPanel -----------------------------------------------------------------------

void RegisterPanel::Awake() {
    AccountPanel::Awake();
    manager = Object().GetComponent<Accounts::PlayFabRegisterUIManager>();
    if (manager != nullptr) manager->OnRegisterFailed.Add(this, &RegisterPanel::Failed);
    if (registerButton != nullptr) registerButton->OnSubmitted.Add(this, &RegisterPanel::Register);
}

void RegisterPanel::OnDestroy() {
    AccountPanel::OnDestroy();
    if (manager != nullptr) manager->OnRegisterFailed.Remove(this, &RegisterPanel::Failed);
    if (registerButton != nullptr) registerButton->OnSubmitted.Remove(this, &RegisterPanel::Register);
    manager = nullptr;
}

void RegisterPanel::Register() {
    if (manager == nullptr) return;
    ClearError();
    manager->PanelShown = true;
    manager->UsernameField = AccountFieldText(usernameField);
    manager->EmailField = AccountFieldText(emailField);
    manager->PasswordField = AccountFieldText(passwordField);
    manager->Register();
    // Cleared as soon as the call returns. The input field still holds the password, so after a
    // refusal the player can correct another field and send again without retyping it.
    manager->PasswordField.clear();
}

void RegisterPanel::Close() {
    if (passwordField != nullptr) passwordField->SetText("");
    AccountPanel::Close();
}

void RegisterPanel::Failed(const InGameData::BackendError& error) { Explain(AccountErrors::ForRegistration(error)); }

void RegisterPanel::Update() {
    if (manager == nullptr) return;
    ShowLoading(manager->LoadingIndicatorShown);
    if (!manager->PanelShown) {
        // Raised again before closing, so one finished request closes the panel once; left low, it
        // would close the panel again right after the next Open.
        manager->PanelShown = true;
        Close();
    }
}

// --- NicknamePanel -----------------------------------------------------------------------

NicknamePanel::NicknamePanel() = default;
// Defined here because the unique_ptr member needs the full DisplayNicknameOnLoad type to delete
// it, and the header only declares that type.
NicknamePanel::~NicknamePanel() = default;

void NicknamePanel::Inject(Accounts::AuthMenu* menu) { authMenu = menu; }

void NicknamePanel::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &NicknamePanel::Inject);
}

void NicknamePanel::Awake() {
    AccountPanel::Awake();
    handler = Object().GetComponent<Accounts::NicknameChangeUiHandler>();
    if (handler != nullptr) handler->OnChangeFailed.Add(this, &NicknamePanel::Failed);
    if (confirmButton != nullptr) confirmButton->OnSubmitted.Add(this, &NicknamePanel::Confirm);
}

void NicknamePanel::OnDestroy() {
    AccountPanel::OnDestroy();
    if (handler != nullptr) handler->OnChangeFailed.Remove(this, &NicknamePanel::Failed);
    if (confirmButton != nullptr) confirmButton->OnSubmitted.Remove(this, &NicknamePanel::Confirm);
    handler = nullptr;
    current.reset();
}

void NicknamePanel::Open() {
    // The reader of the current name is built on the first Open that has a menu, then kept and
    // reused until OnDestroy. Without a menu the field keeps whatever text it had.
    if (current == nullptr && authMenu != nullptr) {
        current = std::make_unique<Accounts::DisplayNicknameOnLoad>(*authMenu);
        current->Start();
    }
    // Runs on every Open, so a name typed earlier and abandoned is replaced by the one the reader
    // holds now.
    if (current != nullptr && nicknameField != nullptr) nicknameField->SetText(current->InputField());
    AccountPanel::Open();
}

void NicknamePanel::Confirm() {
    if (handler == nullptr) return;
    ClearError();
    handler->PanelShown = true;
    // A copy is kept because the field can be edited while the request is running; Failed must
    // measure the name that was refused, not the one now on screen.
    sent = AccountFieldText(nicknameField);
    handler->newNicknameInputField = sent;
    handler->HandleNicknameChange();
}

void NicknamePanel::Failed(const InGameData::BackendError& error) { Explain(AccountErrors::ForNickname(error, sent)); }

void NicknamePanel::Update() {
    if (handler == nullptr) return;
    ShowLoading(handler->showWhileLoading);
    if (!handler->PanelShown) {
        handler->PanelShown = true;
        Close();
    }
}

}  // namespace UI
