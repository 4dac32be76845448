/*
 * Signs in the configured user without contacting a service, by building a signed token locally.
 * SignIn checks the configuration, has MintToken build the token and posts the answer to the
 * queue, so callbacks do not run inside SignIn.
 */
#include "platform/DevelopmentIdentityProvider.h"

#include <sodium.h>

#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/core/MainThreadQueue.h"

namespace Platform {

namespace {

std::string Base64Url(const unsigned char* data, size_t size) {
    const int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    // The encoded length includes the terminating zero, which the resize below cuts off: a 32-byte
    // MAC needs 44 characters here and leaves 43.
    std::string text(sodium_base64_ENCODED_LEN(size, variant), '\0');
    sodium_bin2base64(text.data(), text.size(), data, size, variant);
    text.resize(text.find('\0'));
    return text;
}

}  // namespace

DevelopmentIdentityProvider::DevelopmentIdentityProvider(IdentityProviderKind kind, DevelopmentIdentity identity,
                                                         std::string key, Engine::MainThreadQueue& queue,
                                                         int64_t tokenLifetimeSeconds)
    : kind(kind),
      identity(std::move(identity)),
      key(std::move(key)),
      queue(queue),
      tokenLifetimeSeconds(tokenLifetimeSeconds) {}

std::string DevelopmentIdentityProvider::MintToken(IdentityProviderKind kind, const DevelopmentIdentity& identity,
                                                   const std::string& key, int64_t expiresUnixSeconds) {
    // sodium_init returns 1 when the library is already running, so only a negative result is a
    // failure.
    if (sodium_init() < 0) return {};
    nlohmann::json claims = {{"provider", kind == IdentityProviderKind::Facebook ? "Facebook" : "Google"},
                             {"sub", identity.UserId},
                             {"name", identity.Name},
                             {"email", identity.Email},
                             {"exp", expiresUnixSeconds}};
    // Invalid UTF-8 in the name or email is replaced, since dump would otherwise throw.
    std::string text = claims.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string body = Base64Url(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    crypto_auth_hmacsha256_state state;
    // The init, update, final form accepts a key of any length; the one-call form expects a fixed
    // size.
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
    // The MAC covers the base64url text, not the JSON, so a verifier can check the received
    // characters before decoding them.
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(body.data()), body.size());
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_final(&state, mac);
    return "dev1." + body + "." + Base64Url(mac, sizeof mac);
}

void DevelopmentIdentityProvider::SignIn(TokenCallback onSuccess, ErrorCallback onError) {
    // A failed attempt also clears an earlier signed-in state.
    if (key.empty() || identity.UserId.empty()) {
        signedIn = false;
        if (onError)
            queue.Post([onError = std::move(onError)] { onError("development sign-in is not configured"); });
        return;
    }
    int64_t now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                      .count();
    // The expiry is in absolute Unix seconds: at time 1000 with a lifetime of 3600, the token
    // expires at 4600.
    std::string token = MintToken(kind, identity, key, now + tokenLifetimeSeconds);
    signedIn = true;
    if (onSuccess) queue.Post([onSuccess = std::move(onSuccess), token = std::move(token)] { onSuccess(token); });
}

}  // namespace Platform
