/*
 * Passes each balance query straight to the wallet, with nothing cached, so the panel sees a
 * change the next time it asks.
 */
#include "ui/screens/CurrencySource.h"

#include "economy/wallet/PlayerWallet.h"

namespace UI {

int WalletCurrencySource::Gold() const { return wallet.Gold(); }
int WalletCurrencySource::Ruby() const { return wallet.Ruby(); }
int WalletCurrencySource::Mana() const { return wallet.Mana(); }
int WalletCurrencySource::ManaCap() const { return wallet.ManaCap(); }
int WalletCurrencySource::ManaRate() const { return wallet.ManaRate(); }
int WalletCurrencySource::ManaSecondsBetween() const { return wallet.ManaSecondsBetween(); }
int WalletCurrencySource::Souls() const { return wallet.Souls(); }

void WalletCurrencySource::SpendMana(int amount) {
    // Both callbacks are empty, so a refused spend is not reported to the caller.
    wallet.SpendCurrency(Economy::CurrencyType::mana, amount, [] {}, [](const std::string&) {});
}

}  // namespace UI
