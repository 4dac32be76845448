// CurrencyRewardParticles: a reward bursting into currency particles at a point and flying into
// a counter of the currency panel, whose number then counts up. A short-lived effect object
// (BuildRewardEffect makes one): an impact flash where the reward starts, a burst of coins that
// float for timeCreating seconds and are collected in timeCollecting more (the engine's
// particle attract mode lands each exactly at the end of its life), the coin sound as they
// land (at most one every CoinSoundSpacing seconds), an impact where they land, and then the
// panel's "+N" labels are hidden and the object destroys itself once the sparks are out.
//
// The target is a point, or the counter named by a reward's content id (GetCurrencyPosition,
// followed as it moves). Main thread only; collaborator (injected): the audio manager.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"
#include "engine/ui/Geometry.h"

namespace Audio {
class AudioEventEmitter;
class IAudioManager;
}  // namespace Audio
namespace Engine::UI {
class ParticleSystem;
class Text;
}  // namespace Engine::UI

namespace UI {

class CurrenciesPanel;

class CurrencyRewardParticles final : public Engine::Component {
public:
    static constexpr const char* GoldChangeAmountName = "GoldChangeAmount";
    static constexpr const char* RewardAmountTextName = "RewardAmountText";
    static constexpr double CoinSoundSpacing = 0.08;
    static constexpr double LingerSeconds = 0.4;

    Engine::UI::ParticleSystem* particleSystem = nullptr;
    Engine::UI::ParticleSystem* impactParticleSystem = nullptr;
    Audio::AudioEventEmitter* coinSound = nullptr;
    float timeCreating = 0.35f;
    float timeCollecting = 0.65f;
    CurrenciesPanel* currenciesPanel = nullptr;

    void Inject(Audio::IAudioManager* manager) { audioManager = manager; }
    void InjectDependencies(Engine::InjectionContext& context) override;

    // "+goldReward" on the gold change label, then the burst and the flight to `end`.
    void EmitGoldParticles(int amount, Engine::UI::Vec2 start, Engine::UI::Vec2 end, int goldReward);
    void EmitParticles(int amount, Engine::UI::Vec2 start, Engine::UI::Vec2 end);
    // Flies to the counter the content id names ("ru…" rubies, "go…" gold, "ma…" mana; else
    // the screen's origin), following it.
    void EmitToCurrency(int amount, Engine::UI::Vec2 start, const std::string& contentId, CurrenciesPanel& panel);
    static Engine::UI::Vec2 GetCurrencyPosition(const std::string& contentId, const CurrenciesPanel& panel);

    void DisplayImpact(Engine::UI::Vec2 position);
    void ResetChangeAmount();

    int Arrived() const { return arrived; }
    int Emitted() const { return emitted; }
    bool Finished() const { return finished; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Burst(int amount, Engine::UI::Vec2 start, Engine::UI::Vec2 end);
    void OnArrived();
    Engine::GameObject* FindNamed(const char* name) const;

    Audio::IAudioManager* audioManager = nullptr;
    Engine::UI::Text* goldChangeText = nullptr;
    Engine::GameObject* rewardAmountText = nullptr;
    Engine::UI::Vec2 target;
    std::string followedId;
    int emitted = 0;
    int arrived = 0;
    double lastCoinSound = -1;
    double removeAt = 0;
    bool running = false;
    bool finished = false;
};

// A reward effect object under `parent` (the screens' canvas), ready to emit: up to `capacity`
// particles in flight.
CurrencyRewardParticles& BuildRewardEffect(Engine::GameObject& parent, CurrenciesPanel* panel, int capacity = 400);

}  // namespace UI
