/*
 * Loads the store through its own request and writes it to the log line by line. Inject has to
 * come before Start, because Start does nothing without the factory that Inject builds from a
 * non-null client. The routine then waits for the login and sends one request; whichever callback
 * answers ends the work by setting done.
 */
#include "economy/groups/ShopManager.h"

#include "data/backend/IBackendClient.h"
#include "economy/store/PlayFabStoreFactory.h"
#include "economy/store/StoreSettings.h"
#include "economy/store/UmbrakStore.h"
#include "engine/core/EngineLog.h"
#include "engine/core/InjectionContext.h"
#include "progression/PlayerManager.h"

namespace Economy {

// Constructor and destructor are defined here because the header only declares
// PlayFabStoreFactory, and unique_ptr cannot delete an incomplete type.
ShopManager::ShopManager() = default;
ShopManager::~ShopManager() = default;

void ShopManager::Inject(InGameData::IBackendClient* client, Gameplay::PlayerManager* playerManager) {
    this->client = client;
    this->playerManager = playerManager;
    if (client != nullptr) factory = std::make_unique<PlayFabStoreFactory>(*client);
}

void ShopManager::InjectDependencies(Engine::InjectionContext& context) { context.Call(this, &ShopManager::Inject); }

void ShopManager::Start() {
    if (factory) StartRoutine(LoadAndLog());
}

Engine::Routine ShopManager::LoadAndLog() {
    co_await Engine::WaitUntil{[this] { return client->IsClientLoggedIn(); }};
    // The member holds the only strong reference, so this weak one expires with the component and
    // a late answer returns before it touches `this`.
    std::weak_ptr<bool> guard = alive;
    PlayFabStoreFactory::RequestData request;
    request.StoreId = StoreSettings::STORE_ID;
    request.SuccessCallback = [this, guard](std::shared_ptr<PlayFabStore> loaded) {
        if (guard.expired()) return;
        UmbrakStore store(std::move(loaded), playerManager, nullptr);
        for (const std::string& line : DumpLines(store)) Engine::EngineLog::Info(line);
        done = true;
    };
    request.ErrorCallback = [this, guard](const InGameData::BackendError& error) {
        if (guard.expired()) return;
        Engine::EngineLog::Error(std::string(LoadErrorPrefix) + error.ErrorMessage);
        done = true;
    };
    factory->LoadStore(std::move(request));
}

std::vector<std::string> ShopManager::DumpLines(UmbrakStore& store) {
    std::vector<std::string> lines{"SHOP"};
    for (const std::string& group : store.GetGroups()) {
        lines.push_back("SECTION: " + group);
        for (const StoreCatalogItem& item : store.GetItemsInGroup(group)) {
            std::string line = " - ";
            if (item.catalogItem) line += item.catalogItem->DisplayName + ": " + item.catalogItem->Description;
            line += ". Cost: ";
            // The separator goes in only once a price is there: 5 of AA and 20 of BB give "5 AA /
            // 20 BB". Without a store record the line ends after "Cost: ".
            std::string prices;
            if (item.storeItem) {
                for (const auto& [code, amount] : item.storeItem->VirtualCurrencyPrices) {
                    if (!prices.empty()) prices += " / ";
                    prices += std::to_string(amount) + " " + code;
                }
            }
            lines.push_back(line + prices);
        }
    }
    return lines;
}

}  // namespace Economy
