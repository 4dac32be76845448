// Logins, registration, links and unlinks, credentials, recovery mail, account info, profile
// and display name; plus the Server/Admin account reads.
#include "backend/api/AccountWire.h"
#include "backend/api/InfoPayload.h"
#include "backend/api/Operations.h"
#include "backend/api/RequestReader.h"
#include "backend/api/Router.h"
#include "backend/core/AccountService.h"
#include "backend/core/BackendServices.h"
#include "backend/core/BackendSettings.h"
#include "backend/core/SessionService.h"

namespace Backend::Api {

using Storage::IdentityProvider;

namespace {

using Json = nlohmann::json;

// Keeps a client of another title from logging in or registering. Only two non-empty, different
// ids are refused: a server for "A1" rejects "B2", while a request without TitleId, or a server
// with none configured, passes.
Status CheckTitleId(RequestReader& in, const BackendSettings& settings) {
    std::optional<std::string> titleId = in.String("TitleId");
    if (titleId && !titleId->empty() && !settings.TitleId.empty() && *titleId != settings.TitleId)
        return CoreError(ErrorKind::InvalidTitleId, "This server serves title " + settings.TitleId);
    return Status::Success();
}

// The login reply, with InfoResultPayload when the request asked for it.
Result<Json> LoginReply(BackendServices& services, RequestReader& in, const Result<LoginOutcome>& outcome) {
    // A failed login leaves here, before anything reads the outcome's value.
    if (!outcome) return outcome.Error();
    Json data = LoginResultJson(outcome.Value(), services.Settings);
    // The payload is built for the account that just logged in, not for an id taken from the
    // request. An error in building it replaces the whole reply.
    if (const Json* info = in.Object("InfoRequestParameters")) {
        Result<Json> payload = BuildInfoPayload(services, outcome.Value().Account.PlayFabId, *info);
        if (!payload) return payload.Error();
        data["InfoResultPayload"] = payload.Value();
    }
    return data;
}

// Facebook sends either the classic or the limited-login token.
std::string FacebookToken(RequestReader& in) {
    // AccessToken wins when both are sent. An empty string counts as missing, and when neither has
    // text the result is empty rather than an error.
    std::string token = in.String("AccessToken").value_or("");
    if (token.empty()) token = in.String("AuthenticationToken").value_or("");
    return token;
}

using Login = std::function<Result<LoginOutcome>(RequestReader& in)>;

// Wraps one login method in the steps the logins share: the title check comes first, so a wrong
// title never reaches the account service, then the method reads its own fields and logs in, then
// the reply is built. The callable is moved into the handler because the handler outlives this
// call; services is held by reference and must outlive the handler.
OperationHandler LoginHandler(BackendServices& services, Login login) {
    return [&services, login = std::move(login)](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        if (Status title = CheckTitleId(in, services.Settings); !title) return title.Error();
        Result<LoginOutcome> outcome = login(in);
        // After a bad field the callable has returned without logging in, and the reader's own
        // error is the answer.
        if (!in.Ok()) return in.Error();
        return LoginReply(services, in, outcome);
    };
}

// Builds the link handler of one provider. The field parameter names the request member holding
// the credential; for Facebook it is not read, since the token may arrive in either of two
// members. Only the pointer is kept, so it has to be a string literal or something else that lives
// as long as the handler.
OperationHandler LinkHandler(BackendServices& services, IdentityProvider provider, const char* field) {
    return [&services, provider, field](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        std::string credential = provider == IdentityProvider::Facebook ? FacebookToken(in) : in.RequiredString(field);
        bool force = in.BoolOr("ForceLink", false);
        // The reader remembers a bad field, so one check after the last read covers them all. It
        // has to stay ahead of Link, which would otherwise run on a credential that was never
        // validly given.
        if (!in.Ok()) return in.Error();
        Status linked = services.Accounts.Link(ctx.PlayFabId, provider, credential, force);
        if (!linked) return linked.Error();
        return Json::object();
    };
}

// A null field means the request cannot name one identity, as for Facebook and Google, and the
// service gets an empty externalId. A device id or custom id that is left out has the same result.
OperationHandler UnlinkHandler(BackendServices& services, IdentityProvider provider, const char* field) {
    return [&services, provider, field](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        std::string externalId = field ? in.String(field).value_or("") : std::string();
        if (!in.Ok()) return in.Error();
        Status unlinked = services.Accounts.Unlink(ctx.PlayFabId, provider, externalId, ctx.Session);
        if (!unlinked) return unlinked.Error();
        return Json::object();
    };
}

// Collects the keys by which an account can be named, with missing ones as empty strings. It does
// not test the reader, so callers check in.Ok() before they use the lookup.
AccountLookup ReadLookup(RequestReader& in) {
    AccountLookup lookup;
    lookup.PlayFabId = in.String("PlayFabId").value_or("");
    lookup.Username = in.String("Username").value_or("");
    lookup.Email = in.String("Email").value_or("");
    lookup.TitleDisplayName = in.String("TitleDisplayName").value_or("");
    return lookup;
}

// Serves both the player and the server profile operation. The caller is the asking player, or
// empty for a secret-key request; target is the account to show. The reader check in here also
// covers the fields the player operation has read before the call.
Result<Json> ProfileReply(BackendServices& services, RequestReader& in, const std::string& caller,
                          const std::string& target) {
    ProfileConstraints constraints = ReadProfileConstraints(in.Object("ProfileConstraints"));
    if (!in.Ok()) return in.Error();
    AccountLookup lookup;
    lookup.PlayFabId = target;
    Result<AccountView> view = services.Accounts.GetAccount(caller, lookup);
    if (!view) return view.Error();
    // An empty caller counts as the owner, which lets a secret-key request see linked accounts and
    // e-mail addresses. For players, caller "A" with loaded account "A" gives true, and "A" with
    // "B" gives false.
    bool own = caller.empty() || caller == view.Value().Account.PlayFabId;
    Result<Json> profile = PlayerProfileJson(view.Value(), constraints, own, services.Settings);
    if (!profile) return profile.Error();
    return Json{{"PlayerProfile", profile.Value()}};
}

}  // namespace

// The handlers stored here keep references into services, so services must live as long as the
// router can dispatch to them. Handlers registered with none do not read ctx.PlayFabId, as no
// player is known yet; those registered with player take the acting account from it, not from the
// request body.
void RegisterAccountOperations(Router& router, BackendServices& services) {
    AccountService& accounts = services.Accounts;
    auto none = AuthRequirement::None;
    auto player = AuthRequirement::Player;
    auto secret = AuthRequirement::SecretKey;

    router.Add(ApiFamily::Client, "LoginWithAndroidDeviceID", none, LoginHandler(services, [&](RequestReader& in) {
                   std::string id = in.RequiredString("AndroidDeviceId");
                   // CreateAccount is false unless sent, here and in the other logins that read
                   // it, so the service is told to create an account only when the client asks for
                   // it.
                   bool create = in.BoolOr("CreateAccount", false);
                   if (!in.Ok()) return Result<LoginOutcome>(in.Error());
                   return accounts.LoginWithAndroidDeviceId(id, create);
               }));
    router.Add(ApiFamily::Client, "LoginWithCustomID", none, LoginHandler(services, [&](RequestReader& in) {
                   std::string id = in.RequiredString("CustomId");
                   bool create = in.BoolOr("CreateAccount", false);
                   if (!in.Ok()) return Result<LoginOutcome>(in.Error());
                   return accounts.LoginWithCustomId(id, create);
               }));
    // There is no CreateAccount flag for this login: a username and password are stored
    // beforehand, through RegisterPlayFabUser or AddUsernamePassword.
    router.Add(ApiFamily::Client, "LoginWithPlayFab", none, LoginHandler(services, [&](RequestReader& in) {
                   std::string username = in.RequiredString("Username");
                   std::string password = in.RequiredString("Password");
                   if (!in.Ok()) return Result<LoginOutcome>(in.Error());
                   return accounts.LoginWithPlayFab(username, password);
               }));
    router.Add(ApiFamily::Client, "LoginWithFacebook", none, LoginHandler(services, [&](RequestReader& in) {
                   std::string token = FacebookToken(in);
                   bool create = in.BoolOr("CreateAccount", false);
                   if (!in.Ok()) return Result<LoginOutcome>(in.Error());
                   return accounts.LoginWithFacebook(token, create);
               }));
    router.Add(ApiFamily::Client, "LoginWithGoogleAccount", none, LoginHandler(services, [&](RequestReader& in) {
                   // Read as optional, so a request without the code is no reader error; the
                   // service receives an empty string and gives the answer.
                   std::string code = in.String("ServerAuthCode").value_or("");
                   bool create = in.BoolOr("CreateAccount", false);
                   if (!in.Ok()) return Result<LoginOutcome>(in.Error());
                   return accounts.LoginWithGoogle(code, create);
               }));
    // Registration also logs the new player in, so it makes the same title check as the logins,
    // but it shapes its own reply and therefore does not use LoginHandler. The text fields are
    // read as optional: a missing one reaches the service as an empty string together with
    // RequireBothUsernameAndEmail, instead of stopping here.
    router.Add(ApiFamily::Client, "RegisterPlayFabUser", none, [&services](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        if (Status title = CheckTitleId(in, services.Settings); !title) return title.Error();
        Registration r;
        r.Username = in.String("Username").value_or("");
        r.Email = in.String("Email").value_or("");
        r.Password = in.String("Password").value_or("");
        r.DisplayName = in.String("DisplayName").value_or("");
        r.RequireBothUsernameAndEmail = in.BoolOr("RequireBothUsernameAndEmail", false);
        if (!in.Ok()) return in.Error();
        Result<LoginOutcome> outcome = services.Accounts.RegisterPlayFabUser(r);
        if (!outcome) return outcome.Error();
        Json data = LoginResultJson(outcome.Value(), services.Settings);
        // Starts from the common login reply, drops two members that tell nothing new about an
        // account just registered, and adds Username only when the account has one.
        data.erase("NewlyCreated");
        data.erase("LastLoginTime");
        if (!outcome.Value().Account.Username.empty()) data["Username"] = outcome.Value().Account.Username;
        return data;
    });
    router.Add(ApiFamily::Client, "SendAccountRecoveryEmail", none, [&accounts](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        std::string email = in.RequiredString("Email");
        // Required here and passed on to the service, whereas the logins accept a request without
        // a TitleId and compare it in CheckTitleId.
        std::string titleId = in.RequiredString("TitleId");
        if (!in.Ok()) return in.Error();
        Status sent = accounts.SendAccountRecoveryEmail(email, titleId);
        if (!sent) return sent.Error();
        return Json::object();
    });

    router.Add(ApiFamily::Client, "LinkAndroidDeviceID", player,
               LinkHandler(services, IdentityProvider::AndroidDevice, "AndroidDeviceId"));
    router.Add(ApiFamily::Client, "LinkCustomID", player, LinkHandler(services, IdentityProvider::CustomId, "CustomId"));
    router.Add(ApiFamily::Client, "LinkFacebookAccount", player,
               LinkHandler(services, IdentityProvider::Facebook, "AccessToken"));
    router.Add(ApiFamily::Client, "LinkGoogleAccount", player,
               LinkHandler(services, IdentityProvider::Google, "ServerAuthCode"));
    router.Add(ApiFamily::Client, "UnlinkAndroidDeviceID", player,
               UnlinkHandler(services, IdentityProvider::AndroidDevice, "AndroidDeviceId"));
    router.Add(ApiFamily::Client, "UnlinkCustomID", player, UnlinkHandler(services, IdentityProvider::CustomId, "CustomId"));
    router.Add(ApiFamily::Client, "UnlinkFacebookAccount", player,
               UnlinkHandler(services, IdentityProvider::Facebook, nullptr));
    router.Add(ApiFamily::Client, "UnlinkGoogleAccount", player, UnlinkHandler(services, IdentityProvider::Google, nullptr));

    router.Add(ApiFamily::Client, "AddUsernamePassword", player, [&accounts](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        std::string username = in.RequiredString("Username");
        std::string email = in.RequiredString("Email");
        std::string password = in.RequiredString("Password");
        if (!in.Ok()) return in.Error();
        Result<std::string> stored = accounts.AddUsernamePassword(ctx.PlayFabId, username, email, password);
        if (!stored) return stored.Error();
        // Answers with the name the service returned, not the one in the request, so the client
        // sees what was stored.
        return Json{{"Username", stored.Value()}};
    });
    router.Add(ApiFamily::Client, "GetAccountInfo", player, [&accounts](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        AccountLookup lookup = ReadLookup(in);
        if (!in.Ok()) return in.Error();
        // The lookup may be wholly empty here, unlike in the Server and Admin handler below; the
        // player's own id goes along as the caller.
        Result<AccountView> view = accounts.GetAccount(ctx.PlayFabId, lookup);
        if (!view) return view.Error();
        return Json{{"AccountInfo", UserAccountInfoJson(view.Value())}};
    });
    router.Add(ApiFamily::Client, "GetPlayerProfile", player, [&services](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        std::string target = in.String("PlayFabId").value_or("");
        // Without a PlayFabId the player asks for their own profile. ProfileReply tests the reader
        // before it looks the target up.
        return ProfileReply(services, in, ctx.PlayFabId, target.empty() ? ctx.PlayFabId : target);
    });
    router.Add(ApiFamily::Client, "UpdateUserTitleDisplayName", player, [&accounts](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        std::string name = in.RequiredString("DisplayName");
        if (!in.Ok()) return in.Error();
        Result<std::string> updated = accounts.UpdateDisplayName(ctx.PlayFabId, name);
        if (!updated) return updated.Error();
        return Json{{"DisplayName", updated.Value()}};
    });

    // Server/Admin: a trusted caller reads any account in full.
    auto userInfo = [&accounts](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        AccountLookup lookup = ReadLookup(in);
        if (!in.Ok()) return in.Error();
        // No player stands behind a secret-key request, so an empty lookup would name no account.
        // It is refused before the service is called; any one of the four keys is enough.
        if (lookup.PlayFabId.empty() && lookup.Username.empty() && lookup.Email.empty() &&
            lookup.TitleDisplayName.empty())
            return CoreError::InvalidField("PlayFabId", "is required");
        Result<AccountView> view = accounts.GetAccount("", lookup);
        if (!view) return view.Error();
        return Json{{"UserInfo", UserAccountInfoJson(view.Value())}};
    };
    // The same handler goes into two families, so a change to it changes both.
    router.Add(ApiFamily::Server, "GetUserAccountInfo", secret, userInfo);
    router.Add(ApiFamily::Admin, "GetUserAccountInfo", secret, userInfo);
    router.Add(ApiFamily::Server, "GetPlayerProfile", secret, [&services](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        // Required, because there is no player whose profile could be the default. The empty
        // caller passed below makes ProfileReply treat the request as the owner's.
        std::string target = in.RequiredString("PlayFabId");
        if (!in.Ok()) return in.Error();
        return ProfileReply(services, in, "", target);
    });
    router.Add(ApiFamily::Server, "AuthenticateSessionTicket", secret, [&services](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        std::string ticket = in.RequiredString("SessionTicket");
        if (!in.Ok()) return in.Error();
        // The ticket leads to a session, the session to a PlayFabId, and that id to the account,
        // which is read with an empty caller.
        Result<Storage::SessionRecord> session = services.Sessions.Authenticate(ticket);
        if (!session) return session.Error();
        AccountLookup lookup;
        lookup.PlayFabId = session.Value().PlayFabId;
        Result<AccountView> view = services.Accounts.GetAccount("", lookup);
        if (!view) return view.Error();
        // A ticket that fails Authenticate has already returned an error, so a reply that gets
        // this far can state false as a constant.
        return Json{{"UserInfo", UserAccountInfoJson(view.Value())}, {"IsSessionTicketExpired", false}};
    });
}

}  // namespace Backend::Api
