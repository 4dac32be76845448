/*
 * Issues and checks signed sign-in tokens made of a prefix, a base64url JSON body, a dot and the
 * base64url HMAC of that body. MintToken and Verify must agree on the claim names and on what is
 * signed. Verify tests the provider and key, then the token's shape, then the signature, and only
 * after that parses the claims, so no JSON is read from a body the key did not sign. Expiry is
 * judged by the Clock passed in.
 */
#include "backend/core/DevelopmentIdentityVerifier.h"

#include <nlohmann/json.hpp>

#include "backend/core/Clock.h"
#include "backend/core/Crypto.h"

namespace Backend {

using Storage::IdentityProvider;

namespace {

constexpr std::string_view Prefix = "dev1.";

CoreError TokenError(IdentityProvider provider, const std::string& why) {
    // Anything but Google maps to the Facebook kind; Verify has already refused other providers
    // before it calls this.
    ErrorKind kind = provider == IdentityProvider::Google ? ErrorKind::InvalidGoogleToken : ErrorKind::InvalidFacebookToken;
    return CoreError(kind, "Invalid " + std::string(Storage::ToString(provider)) + " token: " + why);
}

}  // namespace

DevelopmentIdentityVerifier::DevelopmentIdentityVerifier(std::string key, const Clock& clock)
    : key(std::move(key)), clock(clock) {}

std::string DevelopmentIdentityVerifier::MintToken(std::string_view key, IdentityProvider provider,
                                                   const VerifiedIdentity& identity, int64_t expiresUnixSeconds) {
    nlohmann::json claims = {{"provider", Storage::ToString(provider)},
                             {"sub", identity.ExternalId},
                             {"name", identity.Name},
                             {"email", identity.Email},
                             {"exp", expiresUnixSeconds}};
    // The HMAC covers the encoded text, not the JSON, so Verify can check the characters it
    // received without reproducing the serialisation.
    std::string body = Crypto::Base64UrlEncode(claims.dump());
    return std::string(Prefix) + body + "." + Crypto::Base64UrlEncode(Crypto::HmacSha256(key, body));
}

Result<VerifiedIdentity> DevelopmentIdentityVerifier::Verify(IdentityProvider provider, std::string_view token) const {
    if (provider != IdentityProvider::Facebook && provider != IdentityProvider::Google)
        return CoreError(ErrorKind::InvalidParams, "Unsupported identity provider");
    // Tested before the token is looked at, so a server without a key gives this answer whatever
    // the token holds.
    if (key.empty()) {
        ErrorKind kind = provider == IdentityProvider::Google ? ErrorKind::GoogleOAuthNotConfiguredForTitle
                                                              : ErrorKind::FacebookAPIError;
        return CoreError(kind, std::string(Storage::ToString(provider)) + " sign-in is not configured on this server");
    }
    // substr stops at the end of the text, so a token shorter than the prefix simply fails to
    // match.
    if (token.substr(0, Prefix.size()) != Prefix) return TokenError(provider, "unknown format");
    token.remove_prefix(Prefix.size());
    // The base64url alphabet has no dot, so the first one ends the body. A further dot would land
    // in the signature part and fail to decode.
    size_t dot = token.find('.');
    if (dot == std::string_view::npos) return TokenError(provider, "unknown format");
    std::string_view body = token.substr(0, dot);
    auto mac = Crypto::Base64UrlDecode(token.substr(dot + 1));
    if (!mac || !Crypto::ConstantTimeEquals(*mac, Crypto::HmacSha256(key, body)))
        return TokenError(provider, "bad signature");
    auto text = Crypto::Base64UrlDecode(body);
    if (!text) return TokenError(provider, "unknown format");
    nlohmann::json claims = nlohmann::json::parse(*text, nullptr, false);
    // Text that is not JSON parses to a discarded value, which is not an object either, so this
    // one test covers both cases.
    if (!claims.is_object()) return TokenError(provider, "unknown format");
    // A missing or non-string claim reads as empty: that fails the provider and subject tests
    // below, while name and email may stay blank.
    auto field = [&](const char* name) -> std::string {
        auto it = claims.find(name);
        return it != claims.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if (field("provider") != Storage::ToString(provider)) return TokenError(provider, "issued for another provider");
    auto exp = claims.find("exp");
    // The claim is in seconds and the clock in milliseconds. A token is refused from the exact
    // moment it names: 1700000000 fails once the clock reads 1700000000000.
    if (exp == claims.end() || !exp->is_number_integer() ||
        exp->get<int64_t>() * 1000 <= clock.Now().ToUnixMilliseconds())
        return TokenError(provider, "expired");
    VerifiedIdentity identity{field("sub"), field("name"), field("email")};
    if (identity.ExternalId.empty() || identity.ExternalId.size() > 128) return TokenError(provider, "no subject");
    return identity;
}

}  // namespace Backend
