// IPlayerInventory: what the economy manager needs of the wallet — a reload of the backend
// inventory after every purchase, and whether one has arrived (the store waits for it).
//
// Main thread. PlayerWallet implements it and is registered under it in the scene container.
#pragma once

namespace Economy {

class IPlayerInventory {
public:
    virtual ~IPlayerInventory() = default;
    virtual void LoadInventory() = 0;
    virtual bool InventoryLoaded() const = 0;
};

}  // namespace Economy
