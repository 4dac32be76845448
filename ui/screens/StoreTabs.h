// StoreTabs: the tabs the store screen opens on. The numbers are scene values; stable.
#pragma once

namespace UI {

enum class StoreTabs { DailyDeal = 0, SpecialOffers = 1, Chests = 2, Rubies = 3, Gold = 4 };

}  // namespace UI
