// VirtualCurrencyData: one currency of the title as AddVirtualCurrencyTypes defines it.
//
// Plain value. Codes are two upper-case letters or digits; amounts are within 0…2,147,483,647.
#pragma once

#include <cstdint>
#include <string>

namespace Backend::Economy {

struct VirtualCurrencyData {
    std::string CurrencyCode;
    std::string DisplayName;
    int32_t InitialDeposit = 0;  // paid into the wallet of every account created afterwards
    int32_t RechargeRate = 0;    // units per 24 h while the balance is below RechargeMax; 0: none
    int32_t RechargeMax = 0;
};

// Balances never exceed this: grants beyond it are cut to it.
inline constexpr int64_t MaxBalance = 2'147'483'647;

// "RM" prices items in real money (US cents); it is never a balance a player can spend.
inline constexpr const char* RealMoneyCode = "RM";

}  // namespace Backend::Economy
