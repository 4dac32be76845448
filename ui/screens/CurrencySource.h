// CurrencySource: the balances the currency panel shows, and the one change it makes (mana
// collected beyond the cap is spent away). WalletCurrencySource reads the player's wallet; a
// test may give fixed numbers. Main thread only.
#pragma once

namespace Economy {
class PlayerWallet;
}

namespace UI {

class ICurrencySource {
public:
    virtual ~ICurrencySource() = default;
    virtual int Gold() const = 0;
    virtual int Ruby() const = 0;
    virtual int Mana() const = 0;
    virtual int ManaCap() const = 0;
    virtual int ManaRate() const = 0;
    virtual int ManaSecondsBetween() const = 0;
    virtual int Souls() const = 0;
    // Success and failure are both ignored: the excess is lost either way.
    virtual void SpendMana(int amount) = 0;
};

class WalletCurrencySource final : public ICurrencySource {
public:
    explicit WalletCurrencySource(Economy::PlayerWallet& wallet) : wallet(wallet) {}
    int Gold() const override;
    int Ruby() const override;
    int Mana() const override;
    int ManaCap() const override;
    int ManaRate() const override;
    int ManaSecondsBetween() const override;
    int Souls() const override;
    void SpendMana(int amount) override;

private:
    Economy::PlayerWallet& wallet;
};

}  // namespace UI
