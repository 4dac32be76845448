// InventoryReaderPlayFab: reads the player's backend inventory (items and currency balances).
//
// Main thread; the client must outlive the reader. Each LoadPlayerInventory sends one request;
// its answer goes, later, to the callback given (none: dropped).
#pragma once

#include "data/backend/IBackendClient.h"

namespace Economy {

class InventoryReaderPlayFab {
public:
    InventoryReaderPlayFab(InGameData::IBackendClient& client,
                           InGameData::SuccessCallback<InGameData::GetUserInventoryResult> onSuccess,
                           InGameData::ErrorCallback onError)
        : client(client), onSuccess(std::move(onSuccess)), onError(std::move(onError)) {}

    void LoadPlayerInventory();

private:
    InGameData::IBackendClient& client;
    InGameData::SuccessCallback<InGameData::GetUserInventoryResult> onSuccess;
    InGameData::ErrorCallback onError;
};

}  // namespace Economy
