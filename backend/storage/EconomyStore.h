// EconomyStore: currencies, catalog, stores and inventories.
//
// The economy operations grow this interface; every storage implementation implements it in the
// same transaction model as the other families (used only inside Database::Transact, failures
// throw StorageError). Until then it has no members.
#pragma once

namespace Backend::Storage {

class EconomyStore {
public:
    virtual ~EconomyStore() = default;
};

}  // namespace Backend::Storage
