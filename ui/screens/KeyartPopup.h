// KeyartPopup: the loading screen of the main scene. It covers everything with the key art and
// a progress bar that fills in four steps of a quarter, after a first quarter: the data
// manager's ObjectsReady, the economy manager's OnStoreLoaded, every inventory update of the
// wallet, and once the player is logged in with the clock running live. When the progress is
// above 1 (strictly: four steps make 1.25; exactly 1 waits) it loads the UI scene
// ("MainScene UI") additively; once that scene is there the key art dissolves away.
//
// States: waiting (progress <= 1) -> UI scene loading -> dissolving (the events are let go);
// never back. A main-scene
// component; collaborators injected (each may be missing: its step never comes). Main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/InjectionContext.h"
#include "engine/core/Routine.h"

namespace Accounts {
class PlayFabAuth;
}
namespace InGameData {
class GameDataManager;
}
namespace Economy {
class EconomyManager;
class PlayerWallet;
}  // namespace Economy
namespace Engine::UI {
class Image;
}

namespace UI {

class DissolveEffect;

class KeyartPopup final : public Engine::Component {
public:
    enum class Phase { Waiting, Loading, Dissolving };

    std::string uiSceneName = "MainScene UI";
    std::vector<DissolveEffect*> dissolveComponents;
    Engine::UI::Image* progressBarFill = nullptr;
    float progress = 0.25f;
    float stepPercentage = 0.25f;
    bool sceneLoading = false;

    ~KeyartPopup() override;
    void Inject(Accounts::PlayFabAuth* auth, InGameData::GameDataManager* dataManager,
                Economy::EconomyManager* economyManager, Economy::PlayerWallet* wallet);
    void InjectDependencies(Engine::InjectionContext& context) override;

    // The four signals, as Inject connects them (tests give their own): three events and the
    // condition of the last step.
    void Connect(Utility::Event<>* objectsReady, Utility::Event<>* storeLoaded, Utility::Event<>* inventoryUpdated,
                 std::function<bool()> readyToPlay);

    Phase CurrentPhase() const { return phase; }
    void AddStep() { progress += stepPercentage; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Routine WaitUntilReady();
    void Disconnect();

    Utility::Event<>* objectsReady = nullptr;
    Utility::Event<>* storeLoaded = nullptr;
    Utility::Event<>* inventoryUpdated = nullptr;
    std::function<bool()> readyToPlay;
    Phase phase = Phase::Waiting;
};

// Fades its object's CanvasGroup out over `seconds` of real time when played, then deactivates
// the object (the loading art goes, and stops taking touches). Main thread only.
class DissolveEffect final : public Engine::Component {
public:
    float seconds = 0.6f;
    void Play();
    bool IsPlaying() const { return playing; }

protected:
    void Update() override;

private:
    bool playing = false;
    float elapsed = 0;
};

}  // namespace UI
