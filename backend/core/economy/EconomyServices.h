// EconomyServices: the economy's core services of one backend instance, built together on the
// same database, clock and settings.
//
// Created once by the economy family when the backend is assembled and shared by its handlers,
// cloud functions and import steps; every member is thread-safe. Must not outlive the database,
// clock and settings it was built with.
#pragma once

#include <memory>

#include "backend/core/economy/CatalogService.h"
#include "backend/core/economy/PurchaseService.h"
#include "backend/core/economy/ReceiptService.h"
#include "backend/core/economy/WalletService.h"

namespace Backend::Economy {

struct EconomySettings;

struct EconomyServices {
    // The receipt verifier is settings.GooglePlayVerifier, or else the development verifier
    // with settings.DevelopmentReceiptPublicKey.
    EconomyServices(Storage::Database& database, const Clock& clock, const EconomySettings& settings);

    CatalogService Catalog;
    WalletService Wallet;
    PurchaseService Purchases;
    ReceiptService Receipts;
};

}  // namespace Backend::Economy
