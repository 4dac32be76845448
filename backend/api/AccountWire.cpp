/*
 * Turns loaded account data into the JSON that the account operations send, and reads the flags
 * that shape a profile. The functions keep no state and load nothing: the caller passes in a
 * LoginOutcome or AccountView. A profile takes two steps, as the request's flags are first parsed
 * into ProfileConstraints, which then decide what PlayerProfileJson adds. Members without a value
 * are mostly left out, so readers of the replies must expect them to be absent.
 */
#include "backend/api/AccountWire.h"

#include "backend/api/WireTime.h"
#include "backend/core/BackendSettings.h"

namespace Backend::Api {

using Storage::IdentityProvider;
using Storage::IdentityRecord;

namespace {

// UserOrigination (account) → LoginIdentityProvider (profile).
const char* LoginProviderOf(const std::string& origination) {
    // The comparison is exact: "Google" gives "GooglePlay", but "google" gives "Unknown".
    if (origination == "Android") return "AndroidDevice";
    if (origination == "CustomId") return "Custom";
    if (origination == "Facebook") return "Facebook";
    if (origination == "Google") return "GooglePlay";
    if (origination == "Organic") return "PlayFab";
    return "Unknown";
}

// Uses the same platform words as LoginProviderOf, so a renamed word has to change in both. The
// switch has no default label, which lets a compiler warn about an enumerator without a case; a
// value outside the list ends at "Unknown".
const char* PlatformOf(IdentityProvider provider) {
    switch (provider) {
        case IdentityProvider::AndroidDevice: return "AndroidDevice";
        case IdentityProvider::CustomId: return "Custom";
        case IdentityProvider::Facebook: return "Facebook";
        case IdentityProvider::Google: return "GooglePlay";
        case IdentityProvider::PlayFab: return "PlayFab";
    }
    return "Unknown";
}

// The most recently used identity of a provider (an account may hold several devices).
const IdentityRecord* Latest(const std::vector<IdentityRecord>& identities, IdentityProvider provider) {
    // Only a strictly later time replaces the candidate, so a tie keeps the earlier entry: times
    // 10, 30, 30 give the second. The result is null without a match, and otherwise points into
    // the given vector and must not outlive it.
    const IdentityRecord* latest = nullptr;
    for (const IdentityRecord& identity : identities)
        if (identity.Provider == provider && (!latest || identity.LastUsed > latest->LastUsed)) latest = &identity;
    return latest;
}

}  // namespace

nlohmann::json LoginResultJson(const LoginOutcome& outcome, const BackendSettings& settings) {
    (void)settings;
    // Without a previous login, MinValue is sent so that LastLoginTime is still present.
    // nlohmann::json makes an object from a braced list only if each element is a pair starting
    // with a string, so keep that form when adding members.
    return {
        {"PlayFabId", outcome.Account.PlayFabId},
        {"SessionTicket", outcome.Session.SessionTicket},
        {"NewlyCreated", outcome.NewlyCreated},
        {"LastLoginTime", FormatWireTime(outcome.PreviousLogin.value_or(Utility::DateTime::MinValue()))},
        {"EntityToken",
         {{"EntityToken", outcome.Session.EntityToken},
          {"TokenExpiration", FormatWireTime(outcome.Session.Record.Expires)},
          {"Entity", {{"Id", outcome.Account.TitlePlayerAccountId}, {"Type", "title_player_account"}}}}},
        {"SettingsForUser", {{"NeedsAttribution", false}, {"GatherDeviceInfo", false}, {"GatherFocusInfo", false}}},
    };
}

nlohmann::json UserAccountInfoJson(const AccountView& view) {
    const Storage::AccountRecord& a = view.Account;
    nlohmann::json title = {{"Created", FormatWireTime(a.Created)},
                            {"FirstLogin", FormatWireTime(a.Created)},
                            {"Origination", a.Origination},
                            {"isBanned", a.Banned},
                            {"TitlePlayerAccount", {{"Id", a.TitlePlayerAccountId}, {"Type", "title_player_account"}}}};
    if (!a.DisplayName.empty()) title["DisplayName"] = a.DisplayName;
    if (a.LastLogin) title["LastLogin"] = FormatWireTime(*a.LastLogin);
    nlohmann::json info = {{"PlayFabId", a.PlayFabId}, {"Created", FormatWireTime(a.Created)}, {"TitleInfo", title}};
    if (!a.Username.empty()) info["Username"] = a.Username;
    if (!a.Email.empty()) info["PrivateInfo"] = {{"Email", a.Email}};
    // Latest gives null for a provider the account does not use, which skips the member. Of
    // several linked devices only the one used last is shown.
    if (auto* device = Latest(view.Identities, IdentityProvider::AndroidDevice))
        info["AndroidDeviceInfo"] = {{"AndroidDeviceId", device->ExternalId}};
    if (auto* custom = Latest(view.Identities, IdentityProvider::CustomId))
        info["CustomIdInfo"] = {{"CustomId", custom->ExternalId}};
    if (auto* facebook = Latest(view.Identities, IdentityProvider::Facebook))
        info["FacebookInfo"] = {{"FacebookId", facebook->ExternalId}, {"FullName", facebook->Name}};
    if (auto* google = Latest(view.Identities, IdentityProvider::Google))
        info["GoogleInfo"] = {{"GoogleId", google->ExternalId}, {"GoogleEmail", google->Email}, {"GoogleName", google->Name}};
    return info;
}

ProfileConstraints ReadProfileConstraints(const nlohmann::json* json) {
    ProfileConstraints c;
    // A missing or non-object value is no error and leaves the defaults of ProfileConstraints.
    if (!json || !json->is_object()) return c;
    // Only a JSON true switches a flag on; an absent name, false, 1 or "true" leaves it off.
    auto flag = [&](const char* name) {
        auto it = json->find(name);
        return it != json->end() && it->is_boolean() && it->get<bool>();
    };
    c.ShowDisplayName = flag("ShowDisplayName");
    c.ShowCreated = flag("ShowCreated");
    c.ShowLastLogin = flag("ShowLastLogin");
    c.ShowOrigination = flag("ShowOrigination");
    c.ShowLinkedAccounts = flag("ShowLinkedAccounts");
    c.ShowContactEmailAddresses = flag("ShowContactEmailAddresses");
    c.ShowAvatarUrl = flag("ShowAvatarUrl");
    return c;
}

Result<nlohmann::json> PlayerProfileJson(const AccountView& view, const ProfileConstraints& c, bool own,
                                         const BackendSettings& settings) {
    // Refuses the whole request instead of leaving the two members out. Another player's profile
    // with only ShowDisplayName set passes.
    if (!own && (c.ShowLinkedAccounts || c.ShowContactEmailAddresses))
        return CoreError(ErrorKind::RequestViewConstraintParamsNotAllowed,
                         "Linked accounts and contact e-mail addresses are shown only to their owner");
    const Storage::AccountRecord& a = view.Account;
    nlohmann::json profile = {{"PlayerId", a.PlayFabId}, {"TitleId", settings.TitleId}};
    if (c.ShowDisplayName && !a.DisplayName.empty()) profile["DisplayName"] = a.DisplayName;
    if (c.ShowCreated) profile["Created"] = FormatWireTime(a.Created);
    if (c.ShowLastLogin && a.LastLogin) profile["LastLogin"] = FormatWireTime(*a.LastLogin);
    if (c.ShowOrigination) profile["Origination"] = LoginProviderOf(a.Origination);
    if (c.ShowLinkedAccounts) {
        // Created as an array so that an account with nothing linked sends [] and not null.
        nlohmann::json linked = nlohmann::json::array();
        for (const IdentityRecord& identity : view.Identities) {
            nlohmann::json entry = {{"Platform", PlatformOf(identity.Provider)}, {"PlatformUserId", identity.ExternalId}};
            if (!identity.Name.empty()) entry["Username"] = identity.Name;
            if (!identity.Email.empty()) entry["Email"] = identity.Email;
            linked.push_back(entry);
        }
        // The username login is added from the account record, so one linked device plus a
        // username gives two entries.
        if (!a.Username.empty()) linked.push_back({{"Platform", "PlayFab"}, {"PlatformUserId", a.PlayFabId}, {"Username", a.Username}});
        profile["LinkedAccounts"] = linked;
    }
    if (c.ShowContactEmailAddresses) {
        // An owner without an e-mail address gets an empty array, which differs from not asking,
        // where the member is absent.
        nlohmann::json emails = nlohmann::json::array();
        if (!a.Email.empty())
            emails.push_back({{"EmailAddress", a.Email}, {"Name", "default"}, {"VerificationStatus", "Unverified"}});
        profile["ContactEmailAddresses"] = emails;
    }
    return profile;
}

}  // namespace Backend::Api
