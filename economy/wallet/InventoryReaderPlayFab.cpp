/*
 * Sends the inventory request and hands its answer to the stored callbacks.
 */
#include "economy/wallet/InventoryReaderPlayFab.h"

namespace Economy {

void InventoryReaderPlayFab::LoadPlayerInventory() {
    client.GetUserInventory(InGameData::GetUserInventoryRequest{}, onSuccess, onError);
}

}  // namespace Economy
