/*
 * Spawns effects in turns from a single countdown. Update fetches the timing data once it is ready
 * and calls Advance, which ages the effects, takes the time off wait and runs a step while wait is
 * at or below zero. A step spawns through SpawnOne and adds the next pause to wait. Points,
 * templates and pauses all draw on the same generator.
 */
#include "ui/map/MapParticlesManager.h"

#include "data/pipeline/GameDataManager.h"
#include "engine/core/Time.h"

namespace UI {

// The reserved capacity is also the limit: SpawnOne adds nothing once it is full, so the vector
// never reallocates.
MapParticlesManager::MapParticlesManager() { effects.reserve(16); }

void MapParticlesManager::Inject(InGameData::GameDataManager* manager) { dataManager = manager; }

void MapParticlesManager::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &MapParticlesManager::Inject);
}

// A zero state would stay zero for good, which is why SetSeed turns 0 into 1. The top 24 bits fit
// a float exactly, so the result is at least 0 and below 1.
float MapParticlesManager::Random01() {
    random ^= random << 13;
    random ^= random >> 17;
    random ^= random << 5;
    return static_cast<float>(random >> 8) / 16777216.0f;
}

int MapParticlesManager::NextPositionIndex() {
    const int count = static_cast<int>(positions.size());
    if (count == 0) return -1;
    int index = static_cast<int>(Random01() * static_cast<float>(count));
    if (index >= count) index = count - 1;
    // A repeat moves to the neighbour below, or from 0 to 1: drawing 2 after 2 gives 1.
    if (count > 1 && index == lastIndex) index = index == 0 ? 1 : index - 1;
    lastIndex = index;
    return index;
}

void MapParticlesManager::SpawnOne() {
    const int index = NextPositionIndex();
    if (index < 0 || particlePrefabs.empty()) return;
    auto pick = static_cast<std::size_t>(Random01() * static_cast<float>(particlePrefabs.size()));
    if (pick >= particlePrefabs.size()) pick = particlePrefabs.size() - 1;
    if (effects.size() == effects.capacity()) return;  // a turn longer than the pool: keep what plays
    effects.emplace_back(particlePrefabs[pick], positions[static_cast<std::size_t>(index)],
                         random ^ static_cast<std::uint32_t>(index * 2654435761u));
    effects.back().Play();
}

void MapParticlesManager::Advance(float seconds) {
    for (MapEffect& effect : effects) effect.Simulate(seconds);
    if (!data) return;
    wait -= seconds;
    // A long frame may cover several steps.
    for (int guard = 0; wait <= 0 && guard < 64; ++guard) {
        const int perTurn = data->particlesPerTurn;
        if (spawnedThisTurn >= perTurn) {
            // The turn is over: its effects go and the next turn begins.
            effects.clear();
            spawnedThisTurn = 0;
            // With nothing to spawn, wait must still grow, or the loop would spin up to its guard
            // on every call.
            if (perTurn <= 0) {
                wait += data->delayBetweenTurns > 0 ? data->delayBetweenTurns : 1;
                continue;
            }
        }
        SpawnOne();
        ++spawnedThisTurn;
        const float lo = data->delayBetweenParticles.size() > 0 ? data->delayBetweenParticles[0] : 0;
        const float hi = data->delayBetweenParticles.size() > 1 ? data->delayBetweenParticles[1] : lo;
        const float hundredths = lo * 100 + (hi * 100 - lo * 100) * Random01();
        // Adding to wait carries the overshoot on: at -0.4 a pause of 0.3 leaves -0.1, so another
        // step runs at once.
        wait += hundredths / 100;
        if (spawnedThisTurn >= perTurn) wait += data->delayBetweenTurns;
    }
}

void MapParticlesManager::Update() {
    // Data already given through SetData is not replaced.
    if (!data && dataManager != nullptr && dataManager->FinishedLoading() && dataManager->metaObjects() != nullptr)
        data = dataManager->metaObjects()->mapParticles();
    Advance(Engine::Time::UnscaledDeltaTime());
}

}  // namespace UI
