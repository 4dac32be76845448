// IDemonCollectible: the read-only view of the player's cards of one demon.
//
// Main thread (the wallet rebuilds its collectibles on every inventory load).
#pragma once

namespace Economy {

class IDemonCollectible {
public:
    virtual ~IDemonCollectible() = default;
    virtual bool DemonUnlocked() const = 0;
    virtual int DemonCards() const = 0;
    virtual int DemonId() const = 0;
};

}  // namespace Economy
