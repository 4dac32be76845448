// AirplaneExplosion: what is left where an airplane was shot down — a bang and a burst of fire
// (introCloud), then fire (center) and smoke (mainCloud) that keep rising from the map point
// until the wave is over (StopEmitting). DisplayReward bursts the wave's prize into currency
// particles there, which fly into the currency panel's counter of that currency: rubies, gold or
// mana, as many as the prize's rarity gives (ParticleCount); other prizes show no particles.
//
// Made by BuildAirplaneExplosion on the layer over the map and placed each frame where the
// camera shows its map point. Collaborators (set by its manager): the economy manager and the
// data manager (the prize's contents), the audio manager (the reward's coin sound); any may be
// null. Once released (Release) it destroys itself when its particles are gone. Main thread.
#pragma once

#include <string>

#include "data/backend/EconomyRecords.h"
#include "engine/core/Component.h"
#include "engine/ui/Geometry.h"

namespace Audio {
class AudioEventEmitter;
class IAudioManager;
}  // namespace Audio
namespace Economy {
class EconomyManager;
}
namespace Engine::UI {
class OrthographicCamera;
class ParticleSystem;
}  // namespace Engine::UI
namespace InGameData {
class GameDataManager;
}

namespace UI {

class CurrenciesPanel;
class CurrencyRewardParticles;

class AirplaneExplosion final : public Engine::Component {
public:
    // How long the fire and smoke go on after the wave's end before they stop.
    static constexpr double StopDelaySeconds = 1.0;

    Engine::UI::ParticleSystem* center = nullptr;
    Engine::UI::ParticleSystem* mainCloud = nullptr;
    Engine::UI::ParticleSystem* introCloud = nullptr;
    // The particle sprites of a prize in gold, mana and rubies.
    std::string goldParticles = "particle_coin";
    std::string manaParticles = "particle_mana";
    std::string rubyParticles = "particle_ruby";
    Economy::EconomyManager* economyManager = nullptr;
    InGameData::GameDataManager* dataManager = nullptr;
    Audio::IAudioManager* audioManager = nullptr;
    Audio::AudioEventEmitter* explosionSound = nullptr;
    Engine::UI::OrthographicCamera* camera = nullptr;
    // The map point it burns at (world units).
    Engine::UI::Vec2 worldPosition;

    // Particles of a prize of that rarity (0..3: 3, 5, 10, 15), or -1 (none) for any other.
    static int ParticleCount(int rarity);

    // The fire and smoke stop StopDelaySeconds from now (real time).
    void StopEmitting();
    // From now on it removes itself once nothing burns any more.
    void Release() { released = true; }
    // The prize's particles from here into the panel; the effect made, or null when the prize
    // shows none (no item, no currency the panel shows, a rarity without particles).
    CurrencyRewardParticles* DisplayReward(const InGameData::PurchaseItemResult& result, CurrenciesPanel* panel);
    Engine::UI::Vec2 ScreenPosition() const;
    bool Emitting() const { return emitting; }

protected:
    void Start() override;
    void Update() override;

private:
    void Place();

    double stopAt = -1;
    bool emitting = true;
    bool released = false;
};

AirplaneExplosion& BuildAirplaneExplosion(Engine::GameObject& sky, Engine::UI::OrthographicCamera& camera);

}  // namespace UI
