// EconomySettings: the economy's tunables — what the client may do to its own wallet through
// the currency cloud functions, and how store receipts are checked.
//
// Part of BackendSettings (filled once at start, then read-only: safe to share between threads).
// docs/backend.md lists each setting with its default and environment variable.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Backend::Economy {

class ReceiptVerifier;

struct EconomySettings {
    // Codes "AddVirtualCurrency" and the adding half of "AddAndSubtractVirtualCurrency" accept.
    // Premium and entitlement currencies stay out: a client that could add them would mint
    // rubies or grant itself rewards.
    std::vector<std::string> ClientAddableCurrencies{"GO", "MA"};
    // Codes the client may take from its own balance through the cloud functions.
    std::vector<std::string> ClientSubtractableCurrencies{"GO", "RU", "MA"};
    // Largest amount one client cloud-function call may add.
    int ClientMaxAddPerCall = 1'000'000;
    // Most the client may add of a currency within any 24 hours, per player; a currency not
    // listed has no daily cap. Sized from the content's income (docs/backend.md, Economy): the
    // per-call limit alone let a client add a million gold per call, as often as it liked.
    std::map<std::string, int64_t> ClientDailyAddCaps{{"GO", 500'000}, {"MA", 10'000}};

    // Ed25519 public key (64 hex digits) of the development receipt verifier. Empty: development
    // receipts are refused.
    std::string DevelopmentReceiptPublicKey;
    // Receipts must name this Android package; empty: any package.
    std::string GooglePlayPackageName;
    // A production verifier (Google's RSA signatures) plugs in here; nullptr: the development
    // verifier with the key above.
    std::shared_ptr<const ReceiptVerifier> GooglePlayVerifier;
};

}  // namespace Backend::Economy
