/*
 * Builds the economy services on one database and clock and picks the verifier for receipts, where
 * a configured Google Play verifier wins over the development one.
 */
#include "backend/core/economy/EconomyServices.h"

#include "backend/core/economy/DevelopmentReceiptVerifier.h"
#include "backend/core/economy/EconomySettings.h"

namespace Backend::Economy {

namespace {

// Chosen once, at construction; a verifier put into the settings later is not picked up here.
std::shared_ptr<const ReceiptVerifier> ChooseVerifier(const EconomySettings& settings) {
    if (settings.GooglePlayVerifier) return settings.GooglePlayVerifier;
    return std::make_shared<DevelopmentReceiptVerifier>(settings.DevelopmentReceiptPublicKey);
}

}  // namespace

EconomyServices::EconomyServices(Storage::Database& database, const Clock& clock, const EconomySettings& settings)
    : Catalog(database, clock),
      Wallet(database, clock, settings),
      Purchases(database, clock),
      Receipts(database, clock, settings, ChooseVerifier(settings)) {}

}  // namespace Backend::Economy
