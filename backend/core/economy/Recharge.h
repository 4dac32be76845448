// Recharge: the arithmetic of currencies that refill over time, as the hosted service does it.
//
// While a balance is below RechargeMax it gains one unit every 24 h / RechargeRate; it never
// passes RechargeMax by recharging (grants may). A stored balance carries the instant its
// current recharge period started (the anchor); the balance at any later moment is computed
// from the two, so nothing has to tick. At or above the cap the anchor follows "now", so the
// first unit after a spend comes a full interval after it. Pure functions; any thread.
#pragma once

#include <cstdint>

#include "engine/core/DateTime.h"

namespace Backend::Economy {

struct RechargeRule {
    int64_t Rate = 0;  // units per 24 h; 0: no recharge
    int64_t Max = 0;
};

struct RechargedBalance {
    int64_t Balance = 0;
    Utility::DateTime Anchor;
};

struct NextRecharge {
    Utility::DateTime RechargeTime;  // when the next unit arrives; `now` when the balance is capped
    int32_t SecondsToRecharge = 0;   // rounded up, so a client waiting this long sees the unit
};

// The balance at `now` of `stored` (a balance at `stored.Anchor`). An anchor after `now` (a
// clock set back) earns nothing until `now` passes it.
RechargedBalance Recharge(RechargedBalance stored, RechargeRule rule, Utility::DateTime now);

// When the next unit of a balance already recharged to `now` arrives. Precondition: rule.Rate > 0.
NextRecharge NextRechargeOf(RechargedBalance current, RechargeRule rule, Utility::DateTime now);

}  // namespace Backend::Economy
