// CurrencyType: the currencies of the economy. The values are the integers the meta data stores
// (the demon level table names its currency by one of them).
//
// Plain enumeration; any thread. Souls and experience exist only in the game; the others are the
// backend's virtual currencies (codes in StoreSettings, conversions in StoreUtility).
#pragma once

namespace Economy {

enum class CurrencyType { souls = 0, mana = 1, gold = 2, ruby = 3, exp = 4, realMoney = 5 };

}  // namespace Economy
