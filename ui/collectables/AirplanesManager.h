// AirplanesManager: the waves of airplanes over the map. A wave launches airplanesPerTurn
// airplanes delayBetweenAirplanes apart, each from one landing spot to another (never the
// spot it starts from); the player shoots them down with a tap. Once every airplane of the
// wave has landed or been shot down, and at least one was shot down, the prize
// "airplane_<rarity>_<shot down>" is bought with "FP" (the rarity from the player's level,
// GameDataManager::GetPlayerRarityByLevel), the explosions burst into currency particles that
// fly into the currency panel, and the panel flashes the change. A refused prize is logged
// ("Airplane prize <id> refused: <why>") and the waves go on. delayBetweenTurns after the
// wave's last launch the next wave starts; airplanes still flying then are taken away (parked
// for the next launches).
//
// From the game data (once it has loaded): delayBetweenAirplanes = secondsBetweenAirplanes,
// delayBetweenTurns = a whole number of seconds drawn once from [frequencyRange[0],
// frequencyRange[1]). Time is real time, and it runs only while the map is the screen shown
// (mapScreenActive) with no popup over it: otherwise the sky is hidden and the waves wait.
//
// A component of the main scene (AddAirplanes builds it with its sky layer on a canvas of its
// own, over the map's and under the screens').
// Collaborators (injected): the data manager, the economy manager, the audio manager and the
// popup manager, each may be missing (no configuration, no prizes, silent rewards, no popups);
// the currency panel is found in the loaded scenes when none is set. Needs at least two landing spots. Main thread
// only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"
#include "engine/ui/Geometry.h"

namespace Audio {
class IAudioManager;
}
namespace Economy {
class EconomyManager;
}
namespace Engine::UI {
class OrthographicCamera;
}
namespace InGameData {
class GameDataManager;
}

namespace UI {

class Airplane;
class AirplaneExplosion;
class CurrenciesPanel;
class UIMessageManager;

class AirplanesManager final : public Engine::Component {
public:
    static constexpr const char* PrizeCurrency = "FP";
    static constexpr const char* PrizePrefix = "airplane_";
    static constexpr const char* RefusedLog = "Airplane prize {} refused: {}";
    // World units per second: a crossing of the map's middle takes several seconds.
    static constexpr float AirplaneSpeed = 3.5f;

    using AirplaneTemplate = std::function<Airplane&(Engine::GameObject& sky, Engine::UI::OrthographicCamera& camera)>;
    using ExplosionTemplate =
        std::function<AirplaneExplosion&(Engine::GameObject& sky, Engine::UI::OrthographicCamera& camera)>;

    // The spots airplanes start from and fly to (world units); with spotsFollowView, from the
    // point the camera looks at when the airplane takes off, so every flight crosses the view
    // wherever the player has moved the map.
    std::vector<Engine::UI::Vec2> landingPositions;
    bool spotsFollowView = true;
    std::vector<Airplane*> flyingAirplanes;
    // The airplanes of earlier waves, parked (inactive) for the next launches: a wave reuses
    // them instead of making new objects, so the waves allocate nothing once the first is made.
    std::vector<Airplane*> hangar;
    std::vector<AirplaneExplosion*> currentExplosions;
    AirplaneTemplate airplanePrefab;
    ExplosionTemplate airplaneExplosionPrefab;
    int airplanesPerTurn = 5;
    float delayBetweenAirplanes = 1;
    float delayBetweenTurns = 15;
    CurrenciesPanel* currenciesPanel = nullptr;
    int randomPositionIndex = 0;
    int crashesPerTurn = 0;

    // Set by the builder: the map's camera, the layer the airplanes fly on, and whether the map
    // is the screen shown (none: always).
    Engine::UI::OrthographicCamera* camera = nullptr;
    Engine::GameObject* sky = nullptr;
    std::function<bool()> mapScreenActive;

    AirplanesManager();
    ~AirplanesManager() override;

    void Inject(InGameData::GameDataManager* dataManager, Economy::EconomyManager* economyManager,
                Audio::IAudioManager* audioManager, UIMessageManager* messages);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void SetRandomSeed(std::uint32_t seed);

    // The wave in progress: airplanes launched, seconds since it started (map time), and how
    // long until the next one starts.
    int Launched() const { return launched; }
    double WaveTime() const { return waveTime; }
    double NextWaveIn() const;
    int WavesStarted() const { return waves; }
    bool Running() const { return begun; }
    // Prizes asked of the economy so far, and the id of the last one.
    int PrizesRequested() const { return prizesRequested; }
    const std::string& LastPrizeId() const { return lastPrizeId; }

    // The prize id a wave with that many airplanes shot down asks for.
    std::string PrizeId(int crashes) const;
    // A landing spot other than the one picked last (at least two spots).
    Engine::UI::Vec2 GetRandomPosition();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Begin();
    void StartWave();
    void LaunchAirplane();
    void OnAirplaneTapped(Airplane& airplane);
    void CheckWaveEnd();
    void RequestPrize();
    CurrenciesPanel* Panel();
    bool PopupOverMap() const;

    InGameData::GameDataManager* dataManager = nullptr;
    Economy::EconomyManager* economyManager = nullptr;
    Audio::IAudioManager* audioManager = nullptr;
    UIMessageManager* messageManager = nullptr;
    std::mt19937 random;
    double waveTime = 0;
    int launched = 0;
    int waves = 0;
    int prizesRequested = 0;
    std::string lastPrizeId;
    bool begun = false;
    bool refreshPanel = false;
    bool warnedSpots = false;
    // Answers that arrive after the manager is gone are dropped.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// Over the map canvas and whatever lies on it (the gate buttons), under the screens.
inline constexpr int AirplanesSortOrder = 5;

// Canvas "AirplanesCanvas" (sort order AirplanesSortOrder, with the map canvas's container
// values) > "Sky", the layer the airplanes fly on, and the AirplanesManager over the camera of
// `mapCanvas`'s view, with landing spots spread over the map. Call while the main scene is
// being built, before its injector.
AirplanesManager& AddAirplanes(Engine::GameObject& mapCanvas, Engine::UI::OrthographicCamera& camera,
                               std::function<bool()> mapScreenActive);

}  // namespace UI
