// MapParticlesManager: the ambient effects over the world map (wandering souls, embers, smoke).
// In turns, forever: the previous turn's effects go, then particlesPerTurn effects start one
// after another, each a random template at a random spawn point (never the point used just
// before, when there are two or more), with a random real-time pause between two of them
// (delayBetweenParticles, to the hundredth of a second); then a pause of delayBetweenTurns.
//
// A main-scene component on the map; MapLayer draws its effects. The timing comes from the
// meta data's MapParticlesData (through the injected data manager, once it has loaded) or from
// SetData; without either nothing spawns. Real time: pausing the game does not stop it.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/records/GlobalConfig.h"
#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"
#include "ui/map/MapEffect.h"

namespace InGameData {
class GameDataManager;
}

namespace UI {

class MapParticlesManager final : public Engine::Component {
public:
    // Designer lists: spawn points (map units) and effect templates.
    std::vector<Engine::UI::Vec2> positions;
    std::vector<MapEffectKind> particlePrefabs;

    MapParticlesManager();

    void Inject(InGameData::GameDataManager* dataManager);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void SetData(const InGameData::MapParticlesData& value) { data = value; }
    void SetSeed(std::uint32_t seed) { random = seed != 0 ? seed : 1; }

    const std::vector<MapEffect>& Effects() const { return effects; }
    // The spawn point index of the latest effect, -1 before the first.
    int LastPositionIndex() const { return lastIndex; }
    // The next spawn point index (and remembers it): uniform, moved off the previous one.
    int NextPositionIndex();

    // Runs the turns for `seconds` of real time (Update does it with the frame's real time).
    void Advance(float seconds);

protected:
    void Update() override;

private:
    float Random01();
    void SpawnOne();

    InGameData::GameDataManager* dataManager = nullptr;
    std::optional<InGameData::MapParticlesData> data;
    std::vector<MapEffect> effects;
    int spawnedThisTurn = 0;
    float wait = 0;
    int lastIndex = -1;
    std::uint32_t random = 0x9E3779B1u;
};

}  // namespace UI
