// ShopManager: a diagnostic dump of the store as the player would see it — every group with its
// entries, names, descriptions and prices — written to the log once the session is logged in.
//
// A component for test scenes and tools; main thread. Collaborators (injected): the backend
// client (required; it loads "MainStore" with a store factory of its own) and the player manager
// (the level filter; level 0 when missing). The store it builds has no platform store.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Gameplay {
class PlayerManager;
}
namespace InGameData {
class IBackendClient;
}

namespace Economy {

class PlayFabStoreFactory;
class UmbrakStore;

class ShopManager : public Engine::Component {
public:
    static constexpr const char* LoadErrorPrefix = "ERROR WHILE LOADING STORE: ";

    ShopManager();
    ~ShopManager() override;

    void Inject(InGameData::IBackendClient* client, Gameplay::PlayerManager* playerManager);
    void InjectDependencies(Engine::InjectionContext& context) override;

    // The dump's lines: "SHOP", then per group "SECTION: <group>" and its entries
    // " - <name>: <description>. Cost: <amount> <code> / …".
    static std::vector<std::string> DumpLines(UmbrakStore& store);
    bool Done() const { return done; }

protected:
    void Start() override;

private:
    Engine::Routine LoadAndLog();

    InGameData::IBackendClient* client = nullptr;
    Gameplay::PlayerManager* playerManager = nullptr;
    std::unique_ptr<PlayFabStoreFactory> factory;
    bool done = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Economy
