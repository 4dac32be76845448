// ReadEconomyEnvironment: EconomySettings from the process environment, for umbrak-server.
//
//   UMBRAK_DEV_RECEIPT_PUBLIC_KEY           Ed25519 public key (64 hex digits) of the development
//                                           receipt verifier; unset: receipts are refused
//   UMBRAK_GOOGLE_PLAY_PACKAGE              package receipts must name; unset: any
//   UMBRAK_CLIENT_ADDABLE_CURRENCIES        codes, comma-separated (default "GO,MA")
//   UMBRAK_CLIENT_SUBTRACTABLE_CURRENCIES   codes, comma-separated (default "GO,RU,MA")
//   UMBRAK_CLIENT_MAX_ADD_PER_CALL          whole number ≥ 0 (default 1000000)
//   UMBRAK_CLIENT_DAILY_ADD_CAPS            CODE:AMOUNT pairs, comma-separated, replacing the
//                                           whole table (default "GO:500000,MA:10000")
//
// Unset or empty variables keep the defaults. A malformed value is an error naming the
// variable (the server refuses to start rather than run with a limit it did not mean). Called
// once at start, on one thread.
#pragma once

#include <functional>
#include <string>

#include "backend/core/Result.h"

namespace Backend::Economy {

struct EconomySettings;

// `lookup(name)` is the variable's value, "" when unset.
Status ReadEconomyEnvironment(EconomySettings& settings, const std::function<std::string(const char*)>& lookup);

}  // namespace Backend::Economy
