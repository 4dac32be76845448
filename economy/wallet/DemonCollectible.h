// DemonCollectible: the player's cards of one demon — whether the demon is in the collection and
// how many of its cards the player owns (a running total; level-ups compare against it and do
// not spend it).
//
// Plain value owned by PlayerWallet; main thread.
#pragma once

#include "economy/wallet/IDemonCollectible.h"

namespace Economy {

class DemonCollectible final : public IDemonCollectible {
public:
    DemonCollectible(bool demonUnlocked, int initialCards, int demonId)
        : demonUnlocked(demonUnlocked), demonCards(initialCards), demonId(demonId) {}

    bool DemonUnlocked() const override { return demonUnlocked; }
    int DemonCards() const override { return demonCards; }
    int DemonId() const override { return demonId; }

    void AddCards(int quantity) { demonCards += quantity; }
    // No floor: the count follows the backend, which never holds fewer than zero.
    void RemoveCards(int quantity) { demonCards -= quantity; }
    void UnlockDemon() { demonUnlocked = true; }

private:
    bool demonUnlocked;
    int demonCards;
    int demonId;
};

}  // namespace Economy
