// IActionWallet: the wallet operations the player actions pay through — gold in, rubies for
// gold, mana out, a demon's level-up payment, and the purchase of a reward item in its reward
// currency. The game's wallet and store serve them over the backend; the tally wallet accepts
// every payment and adds it up (the simulator, and a game scene without a wallet).
//
// Main thread. Each operation calls exactly one of its callbacks, at once or later; the failure
// callback gets a message text or localization key, as the wallet reports it. A wallet shows no
// popup of its own for these refusals: the player actions show the one popup.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Gameplay::Detail {
class Demon;
}

namespace Actions {

class IActionWallet {
public:
    using Success = std::function<void()>;
    using Failure = std::function<void(const std::string& message)>;

    virtual ~IActionWallet() = default;

    // The rubies and the mana held now (the accelerate and tech controls check them before the
    // change they pay for).
    virtual int64_t Rubies() const = 0;
    virtual int64_t Mana() const = 0;
    virtual void AddGold(int64_t gold, Success onSuccess, Failure onError) = 0;
    virtual void SpendRubiesForGold(int64_t rubies, int64_t gold, Success onSuccess, Failure onError) = 0;
    virtual void SpendMana(int64_t mana, Success onSuccess, Failure onError) = 0;
    // Checks the cards and the currency of the demon's next level, raises its level (the event
    // hub sends the save) and then sends the payment.
    virtual void LevelUpDemon(Gameplay::Detail::Demon& demon, Success onSuccess, Failure onError) = 0;
    // Buys a reward item priced in a reward currency ("GO" for gate rewards). `onGrantedBefore`:
    // the backend will not sell this reward again ("LimitedEditionItemUnavailable"): it was
    // granted before, and the save that marked it claimed was lost.
    virtual void BuyRewardItem(const std::string& itemId, const std::string& currency, Success onSuccess,
                               Success onGrantedBefore, Failure onError) = 0;
};

}  // namespace Actions
