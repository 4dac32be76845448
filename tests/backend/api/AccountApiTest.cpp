// Logins, registration, links, account info and display names, through the entry point.
#include "backend/storage/AccountStore.h"
#include "backend/storage/Database.h"
#include "backend/storage/Transaction.h"
#include "tests/backend/BackendFixture.h"

namespace Backend::Testing {
namespace {

using nlohmann::json;
using Storage::IdentityProvider;

// Each test starts on its own backend and works as a client would: log in, keep the ticket, call
// more paths and compare the envelopes. Where no reply shows the result, as with password hashes
// and outgoing mail, the test reads the store through host->Database().
class AccountApiTest : public BackendFixture {
protected:
    // An empty lookup asks for the account behind the ticket; a PlayFabId, Username or Email in it
    // asks for someone else's. On failure it returns a null value, so later checks on the members
    // fail as ordinary expectations.
    json AccountInfo(const Player& p, const json& lookup = json::object()) {
        Reply r = Call("/Client/GetAccountInfo", lookup, p.Ticket);
        EXPECT_TRUE(r.Ok()) << r.Body.dump();
        return r.Ok() ? r.Data()["AccountInfo"] : json();
    }
};

// Logs the same device in twice, an hour apart, to separate what belongs to the account from what
// belongs to the session.
TEST_F(AccountApiTest, LoginReplyCarriesEverythingTheSdksNeed) {
    Reply first = Call("/Client/LoginWithAndroidDeviceID",
                       {{"AndroidDeviceId", "dev-a"}, {"CreateAccount", true}, {"TitleId", "UMBRAK"}});
    ASSERT_TRUE(first.Ok()) << first.Body.dump();
    const json& d = first.Data();
    EXPECT_TRUE(d["NewlyCreated"].get<bool>());
    EXPECT_EQ(d["PlayFabId"].get<std::string>().size(), 16u);
    // rfind with position 0 can match only at the start, so this is a prefix test: the ticket
    // opens with the account id and a dash.
    EXPECT_EQ(d["SessionTicket"].get<std::string>().rfind(d["PlayFabId"].get<std::string>() + "-", 0), 0u);
    // 16 characters of id, the dash and at least 64 more make 81 or longer.
    EXPECT_GE(d["SessionTicket"].get<std::string>().size(), 16u + 1 + 64);
    // A first login has no earlier one to report, so the reply carries the minimum date rather
    // than leaving the member out.
    EXPECT_EQ(d["LastLoginTime"], "0001-01-01T00:00:00.000Z");
    EXPECT_FALSE(d["EntityToken"]["EntityToken"].get<std::string>().empty());
    EXPECT_FALSE(d["EntityToken"]["Entity"]["Id"].get<std::string>().empty());
    EXPECT_EQ(d["EntityToken"]["Entity"]["Type"], "title_player_account");
    // One day after FixtureStart, where the clock still stands.
    EXPECT_EQ(d["EntityToken"]["TokenExpiration"], "2026-01-08T10:00:00.000Z");
    EXPECT_TRUE(d["SettingsForUser"].is_object());

    clock.Advance(Utility::TimeSpan(0, 1, 0, 0));
    // CreateAccount is left out here, so success shows that the device was found and not created
    // again.
    Reply second = Call("/Client/LoginWithAndroidDeviceID", {{"AndroidDeviceId", "dev-a"}});
    ASSERT_TRUE(second.Ok());
    EXPECT_FALSE(second.Data()["NewlyCreated"].get<bool>());
    EXPECT_EQ(second.Data()["PlayFabId"], d["PlayFabId"]);
    // The value is the previous login at 10:00, not the current one at 11:00, so the reply has to
    // be built from the time stored before this login replaces it.
    EXPECT_EQ(second.Data()["LastLoginTime"], "2026-01-07T10:00:00.000Z");
    EXPECT_NE(second.Data()["SessionTicket"], d["SessionTicket"]);
    // Both sessions stay valid: a login does not end the other device's session.
    EXPECT_TRUE(Call("/Client/GetTime", json::object(), d["SessionTicket"]).Ok());
}

// Runs bad logins through one table. None of them should create an account, so the rows can share
// a single backend.
TEST_F(AccountApiTest, LoginFailuresNameTheirCause) {
    struct Case {
        const char* what;
        std::string path;
        json body;
        std::string error;
    };
    // A user name that does not exist gets the same error as a wrong password does in the
    // registration test, so the reply does not tell the two apart. A missing password is
    // InvalidParams even though "ghost" is unknown, because the request's shape is judged before
    // the account is looked up.
    const Case cases[] = {
        {"unknown device without CreateAccount", "/Client/LoginWithAndroidDeviceID", {{"AndroidDeviceId", "new"}},
         "AccountNotFound"},
        {"unknown custom id, CreateAccount false", "/Client/LoginWithCustomID",
         {{"CustomId", "c"}, {"CreateAccount", false}}, "AccountNotFound"},
        {"missing device id", "/Client/LoginWithAndroidDeviceID", {{"CreateAccount", true}}, "InvalidParams"},
        {"device id too long", "/Client/LoginWithAndroidDeviceID",
         {{"AndroidDeviceId", std::string(129, 'd')}, {"CreateAccount", true}}, "InvalidParams"},
        {"another title", "/Client/LoginWithCustomID", {{"CustomId", "c"}, {"CreateAccount", true}, {"TitleId", "OTHER"}},
         "InvalidTitleId"},
        {"unknown user name", "/Client/LoginWithPlayFab", {{"Username", "ghost"}, {"Password", "secret1"}},
         "InvalidUsernameOrPassword"},
        {"missing password", "/Client/LoginWithPlayFab", {{"Username", "ghost"}}, "InvalidParams"},
    };
    for (const Case& c : cases) EXPECT_EQ(Call(c.path, c.body).Error(), c.error) << c.what;
}

// Covers field checks, then uniqueness, then login. User names and email addresses compare without
// regard to case; passwords do not.
TEST_F(AccountApiTest, RegistrationValidatesEveryFieldAndLogsInCaseInsensitively) {
    // Three fields are wrong at once, and errorDetails must list them together instead of stopping
    // at the first.
    Reply bad = Call("/Client/RegisterPlayFabUser",
                     {{"Username", "x"}, {"Email", "not-an-email"}, {"Password", "123"}, {"RequireBothUsernameAndEmail", true}});
    EXPECT_EQ(bad.Error(), "InvalidParams");
    EXPECT_TRUE(bad.Body["errorDetails"].contains("Username"));
    EXPECT_TRUE(bad.Body["errorDetails"].contains("Email"));
    EXPECT_TRUE(bad.Body["errorDetails"].contains("Password"));

    Reply ok = Call("/Client/RegisterPlayFabUser",
                    {{"Username", "Ann_1"}, {"Email", "Ann@Example.com"}, {"Password", "secret1"}, {"DisplayName", "Annie"}});
    ASSERT_TRUE(ok.Ok()) << ok.Body.dump();
    // The name comes back in lower case, which is the form later lookups compare with.
    EXPECT_EQ(ok.Data()["Username"], "ann_1");
    EXPECT_FALSE(ok.Data()["SessionTicket"].get<std::string>().empty());
    EXPECT_FALSE(ok.Data()["EntityToken"]["EntityToken"].get<std::string>().empty());

    EXPECT_EQ(Call("/Client/RegisterPlayFabUser", {{"Username", "ANN_1"}, {"Password", "secret1"}}).Error(),
              "UsernameNotAvailable");
    // "bob" is still free, so the address, differing from Ann's only in case, is the one thing
    // that can clash.
    EXPECT_EQ(Call("/Client/RegisterPlayFabUser", {{"Username", "bob"}, {"Email", "ann@example.COM"}, {"Password", "secret1"}})
                  .Error(),
              "EmailAddressNotAvailable");
    // Display names have to be unique at registration too, and the clash has an error of its own.
    EXPECT_EQ(Call("/Client/RegisterPlayFabUser", {{"Username", "bob"}, {"Password", "secret1"}, {"DisplayName", "Annie"}})
                  .Error(),
              "NameNotAvailable");

    Reply login = Call("/Client/LoginWithPlayFab", {{"Username", "ann_1"}, {"Password", "secret1"}});
    ASSERT_TRUE(login.Ok());
    EXPECT_EQ(login.Data()["PlayFabId"], ok.Data()["PlayFabId"]);
    EXPECT_TRUE(Call("/Client/LoginWithPlayFab", {{"Username", "ANN_1"}, {"Password", "secret1"}}).Ok());
    // One capital letter makes it a different password.
    EXPECT_EQ(Call("/Client/LoginWithPlayFab", {{"Username", "ann_1"}, {"Password", "Secret1"}}).Error(),
              "InvalidUsernameOrPassword");
}

TEST_F(AccountApiTest, PasswordsAreStoredAsArgon2idHashes) {
    Reply ok = Call("/Client/RegisterPlayFabUser", {{"Username", "carl"}, {"Password", "plain-secret"}});
    ASSERT_TRUE(ok.Ok());
    std::string hash;
    // The hash is read straight from the store in a read-only transaction. The lookup result is
    // dereferenced without a check, which relies on the registration asserted just above.
    host->Database().Transact(Storage::TransactionMode::ReadOnly, [&](Storage::Transaction& tx) {
        hash = tx.Accounts().FindAccountByUsername("carl")->PasswordHash;
        return Storage::TransactionEnd::Commit;
    });
    // The prefix names the algorithm in libsodium's encoded hash string, so another algorithm
    // would fail here even if it hid the password equally well.
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
    EXPECT_EQ(hash.find("plain-secret"), std::string::npos);
}

// Both players begin with a device login alone. One takes a user name first, so the other can run
// into it.
TEST_F(AccountApiTest, AddUsernamePasswordGivesAnAnonymousAccountCredentials) {
    Player p = LoginDevice("dev-a");
    Player other = LoginDevice("dev-b");
    ASSERT_TRUE(Call("/Client/AddUsernamePassword",
                     {{"Username", "Dora"}, {"Email", "dora@example.com"}, {"Password", "secret1"}}, other.Ticket)
                    .Ok());
    // "dora" collides with the "Dora" taken by the other account. The refusal must leave this
    // account without credentials, or the next call could not succeed.
    EXPECT_EQ(Call("/Client/AddUsernamePassword", {{"Username", "dora"}, {"Email", "x@example.com"}, {"Password", "secret1"}},
                   p.Ticket)
                  .Error(),
              "UsernameNotAvailable");
    Reply added = Call("/Client/AddUsernamePassword",
                       {{"Username", "Eve"}, {"Email", "eve@example.com"}, {"Password", "secret1"}}, p.Ticket);
    ASSERT_TRUE(added.Ok()) << added.Body.dump();
    EXPECT_EQ(added.Data()["Username"], "eve");
    // "eve2" and its address are unused; the refusal comes from the account already having
    // credentials, which cannot be added twice.
    EXPECT_EQ(Call("/Client/AddUsernamePassword", {{"Username", "eve2"}, {"Email", "e2@example.com"}, {"Password", "secret1"}},
                   p.Ticket)
                  .Error(),
              "AccountAlreadyLinked");
    // Logging in by the new name must lead to the account the device created, not to a second one.
    Reply login = Call("/Client/LoginWithPlayFab", {{"Username", "eve"}, {"Password", "secret1"}});
    EXPECT_EQ(login.Data()["PlayFabId"], p.PlayFabId);
}

// Device links are moved between two accounts, with ownership checked after each attempt by
// logging in with the device.
TEST_F(AccountApiTest, LinkingAnIdentityOwnedByAnotherAccountNeedsForceLink) {
    Player a = LoginDevice("dev-a");
    Player b = LoginDevice("dev-b");
    struct Case {
        const char* what;
        json body;
        std::string error;  // empty: success
        std::string ownerAfter;
    };
    // The order of the rows matters, because each works on the links left by the one before. The
    // third moves dev-b to the first account, and that is why the fourth succeeds without
    // ForceLink.
    const Case cases[] = {
        {"claimed by the other account", {{"AndroidDeviceId", "dev-b"}}, "LinkedAccountAlreadyClaimed", b.PlayFabId},
        {"ForceLink false", {{"AndroidDeviceId", "dev-b"}, {"ForceLink", false}}, "LinkedAccountAlreadyClaimed", b.PlayFabId},
        {"ForceLink moves it", {{"AndroidDeviceId", "dev-b"}, {"ForceLink", true}}, "", a.PlayFabId},
        {"linking it again is harmless", {{"AndroidDeviceId", "dev-b"}}, "", a.PlayFabId},
        {"a second device of the same account", {{"AndroidDeviceId", "dev-c"}}, "", a.PlayFabId},
    };
    for (const Case& c : cases) {
        Reply r = Call("/Client/LinkAndroidDeviceID", c.body, a.Ticket);
        if (c.error.empty())
            EXPECT_TRUE(r.Ok()) << c.what << ": " << r.Body.dump();
        else
            EXPECT_EQ(r.ErrorCode(), 1012) << c.what << ": " << r.Body.dump();
        std::string device = c.body["AndroidDeviceId"];
        // Without CreateAccount the login can only find an existing link, so the id it returns is
        // the device's owner. After a refused attempt that must still be the second account.
        Reply login = Call("/Client/LoginWithAndroidDeviceID", {{"AndroidDeviceId", device}});
        EXPECT_EQ(login.Data()["PlayFabId"], c.ownerAfter) << c.what;
    }
}

TEST_F(AccountApiTest, AClaimedFacebookIdentityLoadsItsAccountOnThisDevice) {
    // Another device's account owns the Facebook identity.
    Player owner = LoginDevice("old-phone");
    // One token serves the link, the refused link and the login below; using it does not spend it.
    std::string token = DevToken(IdentityProvider::Facebook, "fb-42", "Fay Book");
    ASSERT_TRUE(Call("/Client/LinkFacebookAccount", {{"AccessToken", token}}, owner.Ticket).Ok());

    // This device's fresh account tries to link it, is told it is claimed, signs in with it,
    // and moves the device over: the next device login lands in the owner's account.
    Player fresh = LoginDevice("new-phone");
    EXPECT_EQ(Call("/Client/LinkFacebookAccount", {{"AccessToken", token}, {"ForceLink", false}}, fresh.Ticket).ErrorCode(),
              1012);
    // No ticket is sent, so the token alone has to identify the owner's account.
    Reply viaFacebook = Call("/Client/LoginWithFacebook", {{"AccessToken", token}});
    ASSERT_TRUE(viaFacebook.Ok()) << viaFacebook.Body.dump();
    EXPECT_EQ(viaFacebook.Data()["PlayFabId"], owner.PlayFabId);
    // This runs under the session gained through Facebook, so the device goes to the owner.
    // ForceLink is needed because new-phone still belongs to the fresh account.
    ASSERT_TRUE(Call("/Client/LinkAndroidDeviceID", {{"AndroidDeviceId", "new-phone"}, {"ForceLink", true}},
                     viaFacebook.Data()["SessionTicket"])
                    .Ok());
    EXPECT_EQ(LoginDevice("new-phone").PlayFabId, owner.PlayFabId);

    // The Player is put together by hand, since the ticket came from a Facebook login and not from
    // LoginDevice.
    json info = AccountInfo({owner.PlayFabId, viaFacebook.Data()["SessionTicket"]});
    EXPECT_EQ(info["FacebookInfo"]["FacebookId"], "fb-42");
    EXPECT_EQ(info["FacebookInfo"]["FullName"], "Fay Book");
}

// Sends damaged, expired, misdirected and absent tokens, then an intact one, then repeats a login
// on a backend with no identity key.
TEST_F(AccountApiTest, IdentityTokensAreChecked) {
    Player p = LoginDevice("dev-a");
    std::string facebook = DevToken(IdentityProvider::Facebook, "fb-1");
    std::string tampered = facebook;
    // Swaps the last character but one for A, or for B if it is already A, so the altered token is
    // sure to differ from the original.
    tampered[tampered.size() - 2] = tampered[tampered.size() - 2] == 'A' ? 'B' : 'A';
    struct Case {
        const char* what;
        std::string path;
        json body;
        std::string error;
    };
    // The error is named after the provider the path expects, not the one in the token: a valid
    // Facebook token sent to the Google login gives InvalidGoogleToken.
    const Case cases[] = {
        {"bad signature", "/Client/LoginWithFacebook", {{"AccessToken", tampered}, {"CreateAccount", true}},
         "InvalidFacebookToken"},
        {"expired", "/Client/LoginWithFacebook",
         {{"AccessToken", DevToken(IdentityProvider::Facebook, "fb-1", "", "", -1)}, {"CreateAccount", true}},
         "InvalidFacebookToken"},
        {"Facebook token used for Google", "/Client/LoginWithGoogleAccount",
         {{"ServerAuthCode", facebook}, {"CreateAccount", true}}, "InvalidGoogleToken"},
        {"not a token", "/Client/LinkGoogleAccount", {{"ServerAuthCode", "4/0Ab-real-google-code"}}, "InvalidGoogleToken"},
        {"no token", "/Client/LinkFacebookAccount", json::object(), "InvalidParams"},
    };
    // The ticket goes along with every row because the Link paths need a session; the login rows
    // fail on their token all the same.
    for (const Case& c : cases) EXPECT_EQ(Call(c.path, c.body, p.Ticket).Error(), c.error) << c.what;
    // The unaltered token works, which ties the failures above to what was changed in them.
    EXPECT_TRUE(Call("/Client/LoginWithFacebook", {{"AuthenticationToken", facebook}, {"CreateAccount", true}}).Ok())
        << "limited-login tokens are accepted too";

    // Clearing the key takes effect only through Start(). The Google token below is properly
    // signed, since DevToken uses the constant, so the error comes from the backend having no key
    // to check it with.
    settings.DevelopmentIdentityKey.clear();
    Start();
    EXPECT_EQ(Call("/Client/LoginWithGoogleAccount",
                   {{"ServerAuthCode", DevToken(IdentityProvider::Google, "g-1")}, {"CreateAccount", true}})
                  .Error(),
              "GoogleOAuthNotConfiguredForTitle");
}

// The limit here is on the account, not the identity: nobody owns fb-2, yet linking it is refused
// while fb-1 is in place.
TEST_F(AccountApiTest, OnlyOneFacebookIdentityPerAccountUnlessForced) {
    Player p = LoginDevice("dev-a");
    ASSERT_TRUE(Call("/Client/LinkFacebookAccount", {{"AccessToken", DevToken(IdentityProvider::Facebook, "fb-1")}}, p.Ticket).Ok());
    std::string second = DevToken(IdentityProvider::Facebook, "fb-2");
    // AccountAlreadyLinked says that this account has an identity already, unlike the 1012 error
    // for an identity that someone else owns.
    EXPECT_EQ(Call("/Client/LinkFacebookAccount", {{"AccessToken", second}}, p.Ticket).Error(), "AccountAlreadyLinked");
    ASSERT_TRUE(Call("/Client/LinkFacebookAccount", {{"AccessToken", second}, {"ForceLink", true}}, p.Ticket).Ok());
    // ForceLink replaced fb-1 instead of adding a second identity beside it.
    EXPECT_EQ(AccountInfo(p)["FacebookInfo"]["FacebookId"], "fb-2");
}

// Unlinking with an empty body must pick the device that opened the session, even when another was
// linked more recently.
TEST_F(AccountApiTest, UnlinkWithoutAnIdUsesTheDeviceOfThisSession) {
    Player p = LoginDevice("dev-a");
    ASSERT_TRUE(Call("/Client/LinkAndroidDeviceID", {{"AndroidDeviceId", "dev-z"}}, p.Ticket).Ok());
    // The ticket came from dev-a, so dev-a is removed and dev-z stays. The two logins that follow
    // prove one half each.
    ASSERT_TRUE(Call("/Client/UnlinkAndroidDeviceID", json::object(), p.Ticket).Ok());
    EXPECT_EQ(Call("/Client/LoginWithAndroidDeviceID", {{"AndroidDeviceId", "dev-a"}}).Error(), "AccountNotFound");
    // Passing false for create matters: otherwise a lost link would quietly produce a new account.
    EXPECT_EQ(LoginDevice("dev-z", false).PlayFabId, p.PlayFabId);

    // The reset flow: unlink device and custom id (none linked), then a fresh account.
    Player q = LoginDevice("dev-q");
    ASSERT_TRUE(Call("/Client/UnlinkAndroidDeviceID", json::object(), q.Ticket).Ok());
    // Unlinking something that is not linked is an error, 1014, not a silent success. The session
    // itself outlives the removal of its device.
    EXPECT_EQ(Call("/Client/UnlinkCustomID", json::object(), q.Ticket).ErrorCode(), 1014);
    EXPECT_EQ(Call("/Client/UnlinkFacebookAccount", json::object(), q.Ticket).ErrorCode(), 1014);
    // The device now belongs to nobody, so this login creates an account instead of returning to
    // the old one.
    Player fresh = LoginDevice("dev-q");
    EXPECT_NE(fresh.PlayFabId, q.PlayFabId);

    // Another account's device cannot be unlinked by naming it.
    EXPECT_EQ(Call("/Client/UnlinkAndroidDeviceID", {{"AndroidDeviceId", "dev-z"}}, fresh.Ticket).ErrorCode(), 1014);
}

// The same account is read by its owner, by another player and by the server, to see which parts
// each is shown.
TEST_F(AccountApiTest, AccountInfoOfOthersHidesPrivateParts) {
    Player p = LoginDevice("dev-a");
    ASSERT_TRUE(Call("/Client/AddUsernamePassword", {{"Username", "pat"}, {"Email", "pat@example.com"}, {"Password", "secret1"}},
                     p.Ticket)
                    .Ok());
    json own = AccountInfo(p);
    EXPECT_EQ(own["PlayFabId"], p.PlayFabId);
    EXPECT_EQ(own["Username"], "pat");
    EXPECT_EQ(own["PrivateInfo"]["Email"], "pat@example.com");
    EXPECT_EQ(own["AndroidDeviceInfo"]["AndroidDeviceId"], "dev-a");
    // The origin records how the account was first created, here by an Android device login; the
    // user name added later does not change it.
    EXPECT_EQ(own["TitleInfo"]["Origination"], "Android");
    EXPECT_FALSE(own["TitleInfo"]["TitlePlayerAccount"]["Id"].get<std::string>().empty());

    Player other = LoginDevice("dev-b");
    // Each way of naming the account must find it and hide the same parts, so no lookup key gives
    // away more than another.
    for (const json& lookup : {json{{"PlayFabId", p.PlayFabId}}, json{{"Username", "PAT"}}, json{{"Email", "pat@example.com"}}}) {
        json seen = AccountInfo(other, lookup);
        EXPECT_EQ(seen["PlayFabId"], p.PlayFabId) << lookup.dump();
        EXPECT_FALSE(seen.contains("PrivateInfo")) << lookup.dump();
        EXPECT_FALSE(seen.contains("AndroidDeviceInfo")) << lookup.dump();
    }
    EXPECT_EQ(Call("/Client/GetAccountInfo", {{"PlayFabId", "0000000000000000"}}, other.Ticket).Error(), "AccountNotFound");

    // A call made with the secret key does see the private part, so the address is withheld from
    // other players rather than missing.
    Reply server = Admin("/Server/GetUserAccountInfo", {{"PlayFabId", p.PlayFabId}});
    EXPECT_EQ(server.Data()["UserInfo"]["PrivateInfo"]["Email"], "pat@example.com");
}

// Names are checked for length, for uniqueness and for how they appear in the player's own profile
// and to others.
TEST_F(AccountApiTest, DisplayNamesAreValidatedUniqueAndShownInProfiles) {
    Player p = LoginDevice("dev-a");
    Player q = LoginDevice("dev-b");
    struct Case {
        std::string name;
        std::string error;
    };
    // The rows run in order on one player. Two characters are too few and 26 too many, while
    // letters outside ASCII are fine. Nick appears twice to show that a player can return to a
    // name given up earlier, and it is the name the later checks expect.
    const Case cases[] = {{"ab", "InvalidParams"}, {std::string(26, 'n'), "InvalidParams"}, {"Nick", ""},
                          {"Ñandú ✓", ""}, {"Nick", ""}};
    for (const Case& c : cases) {
        Reply r = Call("/Client/UpdateUserTitleDisplayName", {{"DisplayName", c.name}}, p.Ticket);
        if (c.error.empty()) {
            EXPECT_TRUE(r.Ok()) << c.name;
            EXPECT_EQ(r.Data()["DisplayName"], c.name);
        } else {
            EXPECT_EQ(r.Error(), c.error) << c.name;
        }
    }
    EXPECT_EQ(Call("/Client/UpdateUserTitleDisplayName", {{"DisplayName", "Nick"}}, q.Ticket).Error(), "NameNotAvailable");

    // With no PlayFabId in the request, the profile is that of the caller.
    Reply profile = Call("/Client/GetPlayerProfile", json::object(), p.Ticket);
    EXPECT_EQ(profile.Data()["PlayerProfile"]["DisplayName"], "Nick");
    EXPECT_EQ(profile.Data()["PlayerProfile"]["PlayerId"], p.PlayFabId);
    Reply seen = Call("/Client/GetPlayerProfile",
                      {{"PlayFabId", p.PlayFabId}, {"ProfileConstraints", {{"ShowDisplayName", true}, {"ShowCreated", true}}}},
                      q.Ticket);
    EXPECT_EQ(seen.Data()["PlayerProfile"]["DisplayName"], "Nick");
    // The clock is not advanced in this test, so the creation time equals FixtureStart.
    EXPECT_EQ(seen.Data()["PlayerProfile"]["Created"], "2026-01-07T10:00:00.000Z");
    // Asking for another player's linked accounts fails the whole request instead of dropping that
    // part; the next call shows that it is allowed for one's own profile.
    EXPECT_EQ(Call("/Client/GetPlayerProfile", {{"PlayFabId", p.PlayFabId}, {"ProfileConstraints", {{"ShowLinkedAccounts", true}}}},
                   q.Ticket)
                  .Error(),
              "RequestViewConstraintParamsNotAllowed");
    Reply linked = Call("/Client/GetPlayerProfile", {{"ProfileConstraints", {{"ShowLinkedAccounts", true}}}}, p.Ticket);
    EXPECT_EQ(linked.Data()["PlayerProfile"]["LinkedAccounts"][0]["PlatformUserId"], "dev-a");
}

// Sends four requests that must be refused and one that must succeed, then counts the stored
// mails.
TEST_F(AccountApiTest, RecoveryMailGoesToTheOutboxOnly) {
    Player p = LoginDevice("dev-a");
    ASSERT_TRUE(Call("/Client/AddUsernamePassword", {{"Username", "rita"}, {"Email", "rita@example.com"}, {"Password", "secret1"}},
                     p.Ticket)
                    .Ok());
    EXPECT_EQ(Call("/Client/SendAccountRecoveryEmail", {{"Email", "rita@example.com"}, {"TitleId", "WRONG"}}).Error(),
              "InvalidTitleId");
    EXPECT_EQ(Call("/Client/SendAccountRecoveryEmail", {{"Email", "rita@example.com"}}).Error(), "InvalidParams");
    // A well-formed but unknown address and a malformed one give different errors, so the format
    // is checked separately from the lookup.
    EXPECT_EQ(Call("/Client/SendAccountRecoveryEmail", {{"Email", "nobody@example.com"}, {"TitleId", "UMBRAK"}}).Error(),
              "AccountNotFound");
    EXPECT_EQ(Call("/Client/SendAccountRecoveryEmail", {{"Email", "nope"}, {"TitleId", "UMBRAK"}}).Error(),
              "InvalidEmailAddress");
    // The address differs from the registered one in case and still finds the account.
    Reply sent = Call("/Client/SendAccountRecoveryEmail", {{"Email", "Rita@Example.com"}, {"TitleId", "UMBRAK"}});
    ASSERT_TRUE(sent.Ok()) << sent.Body.dump();
    // The reply carries an empty data object, so the store is the place to see what was queued.
    EXPECT_TRUE(sent.Data().empty());
    std::vector<Storage::OutboxMailRecord> mails;
    host->Database().Transact(Storage::TransactionMode::ReadOnly, [&](Storage::Transaction& tx) {
        mails = tx.Accounts().ListOutboxMail(10);
        return Storage::TransactionEnd::Commit;
    });
    // Exactly one record also shows that the refused requests above queued nothing. The limit of
    // 10 leaves room for extra mails to be noticed.
    ASSERT_EQ(mails.size(), 1u);
    // The mail goes to the lower-case address, not to the spelling typed in the request.
    EXPECT_EQ(mails[0].To, "rita@example.com");
    EXPECT_EQ(mails[0].PlayFabId, p.PlayFabId);
}

// Puts one user value and one title value in place, then asks for them, the account and the
// profile as part of a login.
TEST_F(AccountApiTest, LoginCanReturnTheCombinedInfoPayload) {
    Player p = LoginDevice("dev-a");
    ASSERT_TRUE(Call("/Client/UpdateUserData", {{"Data", {{"gameDataA", "{}"}}}}, p.Ticket).Ok());
    ASSERT_TRUE(Admin("/Admin/SetTitleData", {{"Key", "globalConfig"}, {"Value", "{\"v\":1}"}}).Ok());
    Reply r = Call("/Client/LoginWithAndroidDeviceID",
                   {{"AndroidDeviceId", "dev-a"},
                    {"InfoRequestParameters",
                     {{"GetUserData", true}, {"GetTitleData", true}, {"GetUserAccountInfo", true}, {"GetPlayerProfile", true}}}});
    ASSERT_TRUE(r.Ok()) << r.Body.dump();
    const json& info = r.Data()["InfoResultPayload"];
    EXPECT_EQ(info["UserData"]["gameDataA"]["Value"], "{}");
    // The single UpdateUserData call raised this version from 0 to 1, while the read-only data,
    // not written here, stays at 0.
    EXPECT_EQ(info["UserDataVersion"], 1);
    EXPECT_EQ(info["UserReadOnlyDataVersion"], 0);
    // Title data comes back as the string that was stored, not as parsed JSON.
    EXPECT_EQ(info["TitleData"]["globalConfig"], "{\"v\":1}");
    EXPECT_EQ(info["AccountInfo"]["PlayFabId"], p.PlayFabId);
    EXPECT_EQ(info["PlayerProfile"]["PlayerId"], p.PlayFabId);
    // Read-only data was not asked for, so its member is absent, although its version is still
    // reported.
    EXPECT_FALSE(info.contains("UserReadOnlyData"));
}

}  // namespace
}  // namespace Backend::Testing
