#include "backend/core/economy/Recharge.h"

#include <algorithm>
#include <limits>

namespace Backend::Economy {

namespace {

constexpr int64_t TicksPerDay = Utility::TimeSpan::TicksPerDay;
// elapsed ticks × rate overflows 64 bits after a few years of absence.
__extension__ using Wide = __int128;

// Ticks from the anchor until unit `units` has arrived: ceil(units × day / rate). Unit k arrives
// at the first tick at or after k × day / rate, so no fraction of a tick is ever lost.
int64_t TicksForUnits(int64_t units, int64_t rate) {
    Wide numerator = static_cast<Wide>(units) * TicksPerDay;
    return static_cast<int64_t>((numerator + rate - 1) / rate);
}

}  // namespace

RechargedBalance Recharge(RechargedBalance stored, RechargeRule rule, Utility::DateTime now) {
    if (rule.Rate <= 0) return stored;
    if (stored.Balance >= rule.Max) return RechargedBalance{stored.Balance, now};
    int64_t elapsed = (now - stored.Anchor).Ticks();
    if (elapsed <= 0) return stored;
    Wide earned = static_cast<Wide>(elapsed) * rule.Rate / TicksPerDay;
    if (earned >= rule.Max - stored.Balance) return RechargedBalance{rule.Max, now};
    int64_t units = static_cast<int64_t>(earned);
    return RechargedBalance{stored.Balance + units, stored.Anchor + Utility::TimeSpan(TicksForUnits(units, rule.Rate))};
}

NextRecharge NextRechargeOf(RechargedBalance current, RechargeRule rule, Utility::DateTime now) {
    if (current.Balance >= rule.Max) return NextRecharge{now, 0};
    Utility::DateTime next = current.Anchor + Utility::TimeSpan(TicksForUnits(1, rule.Rate));
    if (next < now) next = now;
    int64_t remaining = (next - now).Ticks();
    int64_t seconds = (remaining + Utility::TimeSpan::TicksPerSecond - 1) / Utility::TimeSpan::TicksPerSecond;
    seconds = std::min<int64_t>(seconds, std::numeric_limits<int32_t>::max());
    return NextRecharge{next, static_cast<int32_t>(seconds)};
}

}  // namespace Backend::Economy
