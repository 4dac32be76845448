// Linked accounts and the login panels on the embedded backend, with the development identity
// provider (its tokens are what the backend's development verifier accepts): link and unlink
// shown on the buttons, the switch to the account that already owns an identity, the
// user-name login and registration.
#include <gtest/gtest.h>

#include <chrono>

#include "accounts/auth/AuthMenu.h"
#include "accounts/auth/FacebookAuth.h"
#include "accounts/auth/GooglePlayAuth.h"
#include "accounts/auth/LoginWithDeviceIdOnStart.h"
#include "accounts/auth/PlayFabAuthMenuInformationHandler.h"
#include "accounts/auth/PlayFabLoginUIManager.h"
#include "accounts/auth/PlayFabRegisterUIManager.h"
#include "tests/accounts/auth/AccountsScene.h"

namespace AccountsTesting {
namespace {

using Platform::IdentityProviderKind;

// Drives the account menu, its service buttons and the user-name panels as a player would, and
// checks what they show, log and send to an embedded backend. Start builds a scene with a device
// login, then waits for the session and the account information, so a test begins with a menu that
// knows its account. From there a test presses a button or fills a panel, runs the scene and reads
// the effects. The scene signs in to Facebook as Fay and to Google as Gus, while OtherDevice
// clients prepare or inspect accounts from outside.
const Platform::DevelopmentIdentity Fay{"fb-1001", "Fay Book", "fay@example.com"};
const Platform::DevelopmentIdentity Gus{"g-2002", "Gus Play", "gus@example.com"};

// Mints a token with the key the scenes use by default, valid for an hour (3600 seconds) from the
// system clock, so that a client without a provider can link an identity.
std::string TokenFor(IdentityProviderKind kind, const Platform::DevelopmentIdentity& who) {
    auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    return Platform::DevelopmentIdentityProvider::MintToken(kind, who, IdentityKey, now.count() + 3600);
}

class LinkedAccountsTest : public ::testing::Test {
protected:
    // Device login at start, the menu with both services (each on its own identity; an empty
    // key makes that provider's sign-in fail) and the panels.
    std::unique_ptr<AccountsScene> Start(std::string facebookKey = IdentityKey, std::string deviceId = "device-A") {
        SceneOptions options;
        options.deviceId = std::move(deviceId);
        options.build = [this, facebookKey](Engine::Scene& s, AccountsScene& scene) {
            // Built directly instead of through scene.Identity, so the key can be chosen. The
            // fixture owns both providers and the components get bare pointers, so a scene from an
            // earlier Start must be gone before the next Start replaces them.
            facebook = std::make_unique<Platform::DevelopmentIdentityProvider>(
                IdentityProviderKind::Facebook, Fay, facebookKey, scene.App().MainThread());
            google = scene.Identity(IdentityProviderKind::Google, Gus);
            s.CreateObject("Login").AddComponent<Accounts::LoginWithDeviceIdOnStart>();
            Engine::GameObject& services = s.CreateObject("Services");
            services.AddComponent<Accounts::FacebookAuth>(facebook.get());
            services.AddComponent<Accounts::GooglePlayAuth>(google.get());
            Engine::GameObject& menu = s.CreateObject("Menu");
            menu.AddComponent<Accounts::AuthMenu>();
            menu.AddComponent<Accounts::PlayFabLoginUIManager>();
            menu.AddComponent<Accounts::PlayFabRegisterUIManager>();
        };
        auto scene = std::make_unique<AccountsScene>(backend, options);
        // The menu asks for the account before the device login answered; ask again.
        EXPECT_TRUE(scene->RunUntil([&] { return scene->Auth().IsLoggedIn(); }, 5));
        Menu(*scene).RefreshAccountInformation();
        // A press links or unlinks depending on what the account already has, so a test must not
        // start before this arrives.
        EXPECT_TRUE(scene->RunUntil([&] { return Menu(*scene).AccountInformation().has_value(); }, 5));
        return scene;
    }
    static Accounts::AuthMenu& Menu(AccountsScene& scene) { return scene.Find<Accounts::AuthMenu>(); }
    // Searches the whole history, so a message counts even if others followed it; a debug line
    // with the same text does not.
    static bool ShownMessage(AccountsScene& scene, const std::string& text) {
        for (const auto& shown : scene.Messages().Inner().History())
            if (shown.Kind == InGameData::HeadlessUIMessageManager::ShownKind::Message && shown.Text == text)
                return true;
        return false;
    }
    static bool ShownDebug(AccountsScene& scene, const std::string& text) {
        for (const auto& shown : scene.Messages().Inner().History())
            if (shown.Kind == InGameData::HeadlessUIMessageManager::ShownKind::Debug && shown.Text == text) return true;
        return false;
    }

    InGameData::Testing::TempDirectory dir;
    SharedBackend backend{dir.Path() / "data"};
    std::unique_ptr<Platform::DevelopmentIdentityProvider> facebook;
    std::unique_ptr<Platform::DevelopmentIdentityProvider> google;
};

TEST_F(LinkedAccountsTest, EachServiceLinksThenUnlinksAndItsButtonFollows) {
    auto scene = Start();
    Accounts::AuthMenu& menu = Menu(*scene);
    Accounts::FacebookLoginButton facebookButton(menu, &scene->Log());
    Accounts::GooglePlayLoginButton googleButton(menu, &scene->Log());
    facebookButton.Start();
    googleButton.Start();
    EXPECT_FALSE(facebookButton.Button().IsConnected());
    EXPECT_EQ(googleButton.Button().Status, "CONNECT NOW!");

    // Both services go through the same steps, so a case carries only what differs: the press, the
    // button to watch and the label it shows once connected, Fay's name for Facebook but Gus's
    // email for Google.
    struct Case {
        const char* service;
        std::function<void()> press;
        // The lambdas below spell out a reference return type. Without it they would return a
        // copy, and the reference handed on by the std::function would point to a dead object.
        std::function<const Accounts::AuthServiceConnectButton&()> button;
        std::string label;
    } cases[] = {
        {"Facebook", [&] { menu.HandleFacebook(); }, [&]() -> const auto& { return facebookButton.Button(); },
         Fay.Name},
        {"GooglePlay", [&] { menu.HandleGoogle(); }, [&]() -> const auto& { return googleButton.Button(); },
         Gus.Email},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        c.press();
        EXPECT_TRUE(menu.LoadingIndicatorShown());
        ASSERT_TRUE(scene->RunUntil([&] { return c.button().IsConnected(); }, 5));
        EXPECT_EQ(c.button().Status, "CONNECTED");
        EXPECT_EQ(c.button().Information, c.label);
        EXPECT_FALSE(menu.LoadingIndicatorShown());
        EXPECT_TRUE(scene->Log().Contains(std::string(c.service) + " link OK"));

        c.press();  // the account has this identity now: the same button unlinks it
        ASSERT_TRUE(scene->RunUntil([&] { return !c.button().IsConnected() && menu.AccountInformation(); }, 5));
        EXPECT_EQ(c.button().Information, "");
        EXPECT_TRUE(scene->Log().Contains("Unlinking " + std::string(c.service)));
        EXPECT_TRUE(scene->Log().Contains(std::string(c.service) + " Unlink OK"));
    }
    EXPECT_TRUE(ShownDebug(*scene, "facebookManager.Link()"));
    EXPECT_TRUE(ShownDebug(*scene, "facebookManager.Unlink()"));
    EXPECT_TRUE(scene->Log().Contains("Information updated. Info: " + Gus.Email + "," + Gus.UserId));
    // Linking keeps the player on the same account, so nothing has to be reloaded, unlike the
    // switch in the next test.
    EXPECT_EQ(scene->Lifecycle().Reloads, 0);
    EXPECT_TRUE(scene->Messages().Errors().empty());
    // Each Google backend call carried a code of its own sign-in.
    auto links = scene->BodiesOf("Client/LinkGoogleAccount");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]["ForceLink"], false);
    EXPECT_FALSE(links[0]["ServerAuthCode"].get<std::string>().empty());
}

TEST_F(LinkedAccountsTest, AnIdentityOwnedByAnotherAccountSwitchesThisDeviceToThatAccount) {
    // The owner takes Fay's identity before the scene exists, so the scene's own attempt to link
    // it meets an identity already in use.
    OtherDevice owner(backend, "device-X");
    std::string ownerAccount = owner.Login().PlayFabId;
    InGameData::LinkFacebookAccountRequest link;
    link.AccessToken = TokenFor(IdentityProviderKind::Facebook, Fay);
    owner.Run<InGameData::LinkFacebookAccountResult>(
        [&](auto& c, auto ok, auto fail) { c.LinkFacebookAccount(link, ok, fail); });

    auto scene = Start();
    // Logs in with the scene's own device id, so its PlayFabId tells which account device-A leads
    // to, here before the switch and again at the end.
    OtherDevice probe(backend, "device-A");
    std::string ownAccount = probe.Login(false).PlayFabId;
    // If both were the same account, the last check would pass without any switch.
    ASSERT_NE(ownAccount, ownerAccount);

    Menu(*scene).HandleFacebook();
    ASSERT_TRUE(scene->RunUntil([&] { return scene->Lifecycle().Reloads > 0; }, 10));
    for (const char* line :
         {"Logging in and linking: Facebook", "Linking Facebook", "Facebook already linked. Loading account with it",
          "Linking device to loaded Facebook account", "Restarting Scene: loaded game from Facebook"})
        EXPECT_TRUE(scene->Log().Contains(line)) << line;
    EXPECT_TRUE(ShownDebug(*scene, "TryToLinkWithPlayFab"));
    auto deviceLinks = scene->BodiesOf("Client/LinkAndroidDeviceID");
    ASSERT_EQ(deviceLinks.size(), 1u);
    // The link must be forced because device-A still belongs to the account it created at start.
    EXPECT_EQ(deviceLinks[0]["ForceLink"], true);
    EXPECT_EQ(deviceLinks[0]["AndroidDeviceId"], "device-A");
    EXPECT_TRUE(scene->Messages().Errors().empty());

    EXPECT_EQ(probe.Login(false).PlayFabId, ownerAccount) << "after the restart this device plays the found account";
}

TEST_F(LinkedAccountsTest, AFailedServiceSignInShowsLoginError) {
    // The empty key goes to the Facebook provider alone, so the device login still succeeds. The
    // sign-in fails before the backend is asked, hence no link request below.
    auto scene = Start("");
    Menu(*scene).HandleFacebook();
    ASSERT_TRUE(scene->RunUntil([&] { return !scene->Messages().Errors().empty(); }, 5));
    EXPECT_EQ(scene->Messages().Errors().front().Text, "Login error");
    EXPECT_FALSE(scene->Messages().Errors().front().IsKey);
    EXPECT_FALSE(Menu(*scene).LoadingIndicatorShown());
    EXPECT_TRUE(scene->Log().Contains("Facebook LOGIN ERROR"));
    EXPECT_TRUE(ShownDebug(*scene, "AuthServiceLoginErrorHandler"));
    EXPECT_TRUE(scene->BodiesOf("Client/LinkFacebookAccount").empty());
}

TEST_F(LinkedAccountsTest, UserNameLoginLowerCasesTheNameLinksThisDeviceAndRestarts) {
    OtherDevice owner(backend, "device-Y");
    std::string ownerAccount = owner.Login().PlayFabId;
    InGameData::AddUsernamePasswordRequest credentials{"p1@example.com", "secret-pass", "playerone"};
    owner.Run<InGameData::AddUsernamePasswordResult>(
        [&](auto& c, auto ok, auto fail) { c.AddUsernamePassword(credentials, ok, fail); });

    // Each case on a device of its own; the third finds the account held by the second.
    struct Case {
        const char* device;
        std::string password;
        bool heldElsewhere;
        // With a star any non-empty text will do, since the wording of that error is not fixed
        // here.
        std::string error;  // empty: the login works
    } cases[] = {
        {"device-wrong-password", "not-the-pass", false, "*"},
        {"device-works", "secret-pass", false, ""},
        {"device-late", "secret-pass", true, Accounts::PlayFabAuth::RefusedClaimMessage},
    };
    // The order of the cases matters: the login that works leaves the account held by
    // device-works, and only then can device-late be refused although its password is right.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // A fresh scene per case, so the counts of requests, errors and reloads start at zero; it
        // is destroyed at the end of the round, before the next Start.
        auto scene = Start(IdentityKey, c.device);
        auto& panel = scene->Find<Accounts::PlayFabLoginUIManager>();
        panel.UsernameField = "PlayerOne";
        panel.PasswordField = c.password;
        panel.Login();
        EXPECT_TRUE(panel.LoadingIndicatorShown);
        scene->RunFor(3);

        auto logins = scene->BodiesOf("Client/LoginWithPlayFab");
        ASSERT_EQ(logins.size(), 1u);
        EXPECT_EQ(logins[0]["Username"], "playerone");
        EXPECT_FALSE(panel.LoadingIndicatorShown);
        if (!c.error.empty()) {
            ASSERT_EQ(scene->Messages().Errors().size(), 1u);
            if (c.error != "*") {
                EXPECT_EQ(scene->Messages().Errors()[0].Text, c.error);
            }
            EXPECT_FALSE(scene->Messages().Errors()[0].Text.empty());
            EXPECT_FALSE(scene->Messages().Errors()[0].IsKey);
            EXPECT_TRUE(panel.PanelShown);
            EXPECT_EQ(scene->Lifecycle().Reloads, 0);
            if (c.heldElsewhere) {
                EXPECT_FALSE(scene->Messages().Errors()[0].LoggedIn) << "refused: the session is already gone";
            }
            continue;
        }
        EXPECT_TRUE(scene->Messages().Errors().empty());
        EXPECT_FALSE(panel.PanelShown);
        EXPECT_TRUE(ShownMessage(*scene, panel.ShowWhenLoginOk));
        EXPECT_EQ(scene->Lifecycle().Reloads, 1);
        // The device began on an account of its own, so reaching the owner's account shows that
        // the login also moved its device link.
        OtherDevice probe(backend, c.device);
        EXPECT_EQ(probe.Login(false).PlayFabId, ownerAccount);
    }
}

TEST_F(LinkedAccountsTest, RegistrationAddsCredentialsAndTheDisplayNameAndDisablesTheLoginButton) {
    auto scene = Start();
    Accounts::PlayFabLoginButton loginButton(Menu(*scene), &scene->Log());
    loginButton.Start();
    EXPECT_TRUE(loginButton.Clickable());

    auto& panel = scene->Find<Accounts::PlayFabRegisterUIManager>();
    panel.UsernameField = "NewPlayer";
    panel.EmailField = "not-an-email";
    panel.PasswordField = "secret-pass";
    panel.Register();
    scene->RunFor(2);
    ASSERT_EQ(scene->Messages().Errors().size(), 1u);
    // Searching back from position 0 can match only at the start, so a result of 0 means the text
    // begins with the prefix.
    EXPECT_EQ(scene->Messages().Errors()[0].Text.rfind("Error: ", 0), 0u) << scene->Messages().Errors()[0].Text;
    EXPECT_TRUE(panel.PanelShown);

    panel.EmailField = "np@example.com";
    panel.Register();
    ASSERT_TRUE(scene->RunUntil([&] { return !loginButton.Clickable(); }, 5));
    EXPECT_FALSE(panel.PanelShown);
    EXPECT_FALSE(panel.LoadingIndicatorShown);
    EXPECT_TRUE(ShownMessage(*scene, panel.ShowWhenRegisterOk));
    // The user name comes back in lower case, while the display name checked below keeps the typed
    // NewPlayer.
    EXPECT_EQ(loginButton.Button().Information, "newplayer");
    // The wait above ends with the button, which says nothing yet about the display name; the
    // extra second gives it time to arrive.
    scene->RunFor(1);
    const auto& info = Menu(*scene).AccountInformation();
    ASSERT_TRUE(info && info->TitleInfo);
    EXPECT_EQ(info->TitleInfo->DisplayName, "NewPlayer");

    // The recovery mail goes to the address just registered.
    auto& login = scene->Find<Accounts::PlayFabLoginUIManager>();
    login.EmailField = "np@example.com";
    login.SendAccountRecoveryEmail();
    scene->RunFor(1);
    EXPECT_TRUE(ShownMessage(*scene, Accounts::PlayFabLoginUIManager::RecoverMailKey));
    EXPECT_FALSE(login.PanelShown);
    // Errors add up over the scene's life: this one is still the rejected address, so neither the
    // second registration nor the mail added another.
    EXPECT_EQ(scene->Messages().Errors().size(), 1u);
}

}  // namespace
}  // namespace AccountsTesting
