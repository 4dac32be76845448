// The currency cloud functions the game's wallet calls through ExecuteCloudScript.
//
//   "AddVirtualCurrency"       {"Amount": n, "CurrencyId": "GO"}  → n as applied (a number)
//   "SubtractVirtualCurrency"  {"Amount": n, "CurrencyId": "GO"}  → −n (a number)
//   "AddAndSubtractVirtualCurrency" {"Amount_add", "CurrencyId_add", "Amount_subtract",
//       "CurrencyId_subtract"} → {"CurrencyId_add", "BalanceChange_add", "Balance_add",
//       "CurrencyId_subtract", "BalanceChange_subtract", "Balance_subtract"}; both or neither
//
// Amounts are whole numbers ≥ 0 (0 is allowed and changes nothing). A subtraction beyond the
// balance, a currency the client may not change (EconomySettings), an addition above the
// per-call limit or beyond the currency's rolling 24-hour cap fails inside the result's Error
// record, leaving every balance as it was. The three are one table of parameter fields over
// one WalletService call.
#pragma once

#include <memory>

namespace Backend {
class CloudFunctionRegistry;
}

namespace Backend::Economy {

struct EconomyServices;

void RegisterEconomyCloudFunctions(CloudFunctionRegistry& registry, std::shared_ptr<EconomyServices> economy);

}  // namespace Backend::Economy
