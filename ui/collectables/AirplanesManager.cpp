/*
 * Runs waves of airplanes over the map from a frame clock and turns the ones shot down into a
 * prize. Update advances waveTime, starts waves and launches airplanes; taps and landings come in
 * as events, and both lead to CheckWaveEnd, which asks for the prize when the wave is done.
 * StartWave resets the state these steps share: launched, crashesPerTurn and the lists of
 * airplanes and explosions. The prize's answer may arrive after a later wave has begun, so it
 * works on its own copies.
 */
#include "ui/collectables/AirplanesManager.h"

#include <fmt/core.h>

#include <utility>

#include "audio/IAudioManager.h"
#include "data/pipeline/GameDataManager.h"
#include "economy/store/EconomyManager.h"
#include "engine/core/Application.h"
#include "engine/core/EngineLog.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/collectables/Airplane.h"
#include "ui/collectables/AirplaneExplosion.h"
#include "ui/collectables/MoveGameobject.h"
#include "ui/screens/CurrenciesPanel.h"
#include "ui/screens/Popups.h"
#include "ui/screens/UIContainer.h"
#include "ui/screens/UIMessageManager.h"

namespace UI {

using Engine::UI::Vec2;

AirplanesManager::AirplanesManager() : random(std::random_device{}()) {
    airplanePrefab = [](Engine::GameObject& parent, Engine::UI::OrthographicCamera& view) -> Airplane& {
        return BuildAirplane(parent, view);
    };
    airplaneExplosionPrefab = [](Engine::GameObject& parent,
                                 Engine::UI::OrthographicCamera& view) -> AirplaneExplosion& {
        return BuildAirplaneExplosion(parent, view);
    };
}

AirplanesManager::~AirplanesManager() = default;

// Restarts the generator behind both the landing spot picks and the pause drawn in Begin, so the
// pause follows the seed only if this runs before Begin.
void AirplanesManager::SetRandomSeed(std::uint32_t seed) {
    random.seed(seed);
}

void AirplanesManager::Inject(InGameData::GameDataManager* data, Economy::EconomyManager* economy,
                              Audio::IAudioManager* audio, UIMessageManager* messages) {
    dataManager = data;
    economyManager = economy;
    audioManager = audio;
    messageManager = messages;
}

void AirplanesManager::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &AirplanesManager::Inject);
}

// Pending prize answers share ownership of this flag, so they can still read it when the manager
// itself is gone.
void AirplanesManager::OnDestroy() {
    *alive = false;
}

// With 5 airplanes 1 s apart and a 15 s pause the wave lasts 5 * 1 + 15 = 20 s; at waveTime 12
// this returns 8.
double AirplanesManager::NextWaveIn() const {
    return static_cast<double>(airplanesPerTurn) * delayBetweenAirplanes + delayBetweenTurns - waveTime;
}

std::string AirplanesManager::PrizeId(int crashes) const {
    const int rarity = dataManager != nullptr ? dataManager->GetPlayerRarityByLevel() : 0;
    return PrizePrefix + std::to_string(rarity) + "_" + std::to_string(crashes);
}

Vec2 AirplanesManager::GetRandomPosition() {
    const int count = static_cast<int>(landingPositions.size());
    if (count == 0) return {};
    int index = std::uniform_int_distribution<int>(0, count - 1)(random);
    // A repeat of the last pick moves to a neighbour instead of drawing again: 4 after 4 becomes
    // 3, and 0 after 0 becomes 1. With a single spot that 1 is out of range, and the next line
    // brings it back to 0.
    if (index == randomPositionIndex) index = index == 0 ? 1 : index - 1;
    if (index >= count) index = 0;
    randomPositionIndex = index;
    return landingPositions[static_cast<std::size_t>(index)];
}

void AirplanesManager::Begin() {
    begun = true;
    // Sized once: a wave's lists never grow again.
    const auto perWave = static_cast<std::size_t>(airplanesPerTurn > 0 ? airplanesPerTurn : 0);
    flyingAirplanes.reserve(perWave);
    hangar.reserve(perWave);
    currentExplosions.reserve(perWave);
    if (dataManager != nullptr) {
        if (const auto& config = dataManager->metaData().globalConfig.floatingBarrels) {
            delayBetweenAirplanes = static_cast<float>(config->secondsBetweenAirplanes);
            const int low = config->frequencyRange.size() > 0 ? config->frequencyRange[0] : 0;
            const int high = config->frequencyRange.size() > 1 ? config->frequencyRange[1] : low + 1;
            // The upper bound is left out: [30, 60) gives 30..59.
            delayBetweenTurns =
                static_cast<float>(high > low ? std::uniform_int_distribution<int>(low, high - 1)(random) : low);
        }
    }
    StartWave();
}

// A popup dims the map and takes every touch: nobody could shoot.
bool AirplanesManager::PopupOverMap() const {
    if (messageManager == nullptr) return false;
    const UIMessageManager& m = *messageManager;
    const Engine::Component* popups[] = {m.messagePopup,      m.infoPopup,    m.debugPopup,
                                         m.errorMessagePopup, m.appRatePopup, m.acceptConditionsPopup};
    for (const Engine::Component* popup : popups)
        if (popup != nullptr && popup->Object().ActiveSelf()) return true;
    return m.lockScreenPopup != nullptr && m.lockScreenPopup->ActiveSelf();
}

CurrenciesPanel* AirplanesManager::Panel() {
    // The panel lives in the screens' scene, loaded after the map: looked for only while none.
    if (currenciesPanel == nullptr) currenciesPanel = App().Scenes().FindObjectOfType<CurrenciesPanel>();
    return currenciesPanel;
}

void AirplanesManager::Update() {
    const bool shown = (!mapScreenActive || mapScreenActive()) && !PopupOverMap();
    if (sky != nullptr) sky->SetActive(shown);
    // Returning before waveTime moves means no launches pile up while the map is covered.
    if (!shown || camera == nullptr || sky == nullptr) return;
    if (landingPositions.size() < 2) {
        if (!warnedSpots) Engine::EngineLog::Error("AirplanesManager: needs at least two landing spots");
        warnedSpots = true;
        return;
    }
    if (!begun) {
        // The waves wait for the game's configuration.
        if (dataManager != nullptr && !dataManager->FinishedLoading()) return;
        Begin();
    } else {
        waveTime += Engine::Time::UnscaledDeltaTime();
        if (NextWaveIn() <= 0) StartWave();
    }
    // A long frame can owe several launches: with a 1 s delay and one airplane launched, a jump to
    // 3.2 s launches three more, due at 1, 2 and 3 s.
    while (launched < airplanesPerTurn && waveTime >= launched * static_cast<double>(delayBetweenAirplanes))
        LaunchAirplane();
    if (refreshPanel) {
        CurrenciesPanel* panel = Panel();
        if (panel != nullptr && panel->IsActiveAndEnabled()) {
            refreshPanel = false;
            panel->SetCurrencyValues();
        }
    }
}

void AirplanesManager::StartWave() {
    ++waves;
    crashesPerTurn = 0;
    launched = 0;
    waveTime = 0;
    // Landed and shot airplanes stay in this list until now, so none is reused within its own
    // wave.
    for (Airplane* airplane : flyingAirplanes) {
        airplane->SetFlying(false);
        hangar.push_back(airplane);
    }
    flyingAirplanes.clear();
    // The last wave's fires burn out by themselves.
    for (AirplaneExplosion* explosion : currentExplosions) {
        explosion->StopEmitting();
        explosion->Release();
    }
    // A released explosion destroys itself later, so its raw pointer must not be kept here.
    currentExplosions.clear();
}

void AirplanesManager::LaunchAirplane() {
    ++launched;
    Airplane* parked = nullptr;
    if (!hangar.empty()) {
        parked = hangar.back();
        hangar.pop_back();
    }
    Airplane& airplane = parked != nullptr ? *parked : airplanePrefab(*sky, *camera);
    flyingAirplanes.push_back(&airplane);
    // Subscribing twice does nothing: a parked airplane keeps its subscriptions.
    airplane.OnUserTap.Add(this, &AirplanesManager::OnAirplaneTapped);
    MoveGameobject& mover = *airplane.mover;
    const Vec2 centre = spotsFollowView ? camera->Position() : Vec2{0, 0};
    // Target and start come from consecutive picks, which differ when there are two or more spots,
    // so the flight has a length. With the camera at (10, 5), the spot (14, 11) becomes (24, 16).
    const Vec2 target = GetRandomPosition();
    mover.targetPosition = {centre.x + target.x, centre.y + target.y};
    mover.OnAirplaneLanded.Add(this, &AirplanesManager::CheckWaveEnd);
    mover.speed = AirplaneSpeed;
    const Vec2 start = GetRandomPosition();
    mover.position = {centre.x + start.x, centre.y + start.y};
    // Launch works out direction and rotation from position and targetPosition, so both must be
    // set by now.
    mover.Launch();
    airplane.SetFlying(true);
    airplane.Place();
}

void AirplanesManager::OnAirplaneTapped(Airplane& airplane) {
    // A further tap on an airplane already shot down must not count as another crash.
    if (!airplane.IsFlying()) return;
    ++crashesPerTurn;
    AirplaneExplosion& explosion = airplaneExplosionPrefab(*sky, *camera);
    explosion.worldPosition = airplane.mover->position;
    explosion.economyManager = economyManager;
    explosion.dataManager = dataManager;
    explosion.audioManager = audioManager;
    currentExplosions.push_back(&explosion);
    // This must precede CheckWaveEnd, or the airplane just hit would still count as flying and
    // hold the wave open.
    airplane.SetFlying(false);
    CheckWaveEnd();
}

// Called after a hit or a landing, so whichever comes last closes the wave. With 5 launched, 2
// shot down and 3 landed, the prize is asked for 2 crashes; a wave without a hit asks for nothing.
void AirplanesManager::CheckWaveEnd() {
    if (launched < airplanesPerTurn) return;
    for (Airplane* airplane : flyingAirplanes)
        if (airplane->IsFlying()) return;
    if (crashesPerTurn <= 0) return;
    for (AirplaneExplosion* explosion : currentExplosions) explosion->StopEmitting();
    refreshPanel = true;
    RequestPrize();
}

void AirplanesManager::RequestPrize() {
    ++prizesRequested;
    lastPrizeId = PrizeId(crashesPerTurn);
    if (economyManager == nullptr) return;
    // The wave's explosions show the prize, even if the next wave has begun by the answer.
    std::vector<Engine::Ref<AirplaneExplosion>> explosions;
    // StartWave clears currentExplosions, and the explosions may destroy themselves before the
    // answer, so references that can turn null are held instead of raw pointers.
    for (AirplaneExplosion* explosion : currentExplosions) explosions.emplace_back(explosion);
    std::shared_ptr<bool> guard = alive;
    // Copied because lastPrizeId may name a later wave's prize when a refusal arrives. The refusal
    // callback uses only this copy, so it needs no guard.
    const std::string id = lastPrizeId;
    economyManager->PurchaseItem(
        id, PrizeCurrency,
        [this, guard, explosions](const InGameData::PurchaseItemResult& result) {
            // No member may be touched before this check, since the manager may already be
            // destroyed.
            if (!*guard) return;
            for (const auto& explosion : explosions)
                if (AirplaneExplosion* e = explosion.Get()) e->DisplayReward(result, Panel());
        },
        [id](const InGameData::BackendError& error) {
            Engine::EngineLog::Warning(fmt::format(fmt::runtime(RefusedLog), id, error.ErrorMessage));
        },
        Economy::EconomyManager::PurchaseErrors::Silent);
}

AirplanesManager& AddAirplanes(Engine::GameObject& mapCanvas, Engine::UI::OrthographicCamera& camera,
                               std::function<bool()> mapScreenActive) {
    Engine::GameObject& root = mapCanvas.GetScene().CreateObject("AirplanesCanvas");
    root.AddComponent<Engine::UI::Canvas>().SetSortOrder(AirplanesSortOrder);
    if (UIContainer* container = mapCanvas.GetComponent<UIContainer>())
        root.AddComponent<UIContainer>(container->Held());
    Engine::GameObject& sky = Engine::UI::CreateUIObject(root, "Sky");
    Engine::UI::RectOf(sky).Stretch();
    // The manager sits on the root and not on the sky, because Update deactivates the sky and must
    // keep running to show it again.
    auto& manager = root.AddComponent<AirplanesManager>();
    manager.camera = &camera;
    manager.sky = &sky;
    manager.mapScreenActive = std::move(mapScreenActive);
    // Around the point the camera looks at, along the edges of what it shows when fully zoomed
    // out (about 29 x 52 units on a 9:16 screen), between the status strip at the top and the
    // navigation at the bottom: every flight crosses the open map.
    manager.landingPositions = {{-14, -17}, {14, -17}, {-14, -3}, {14, -3},  {-14, 11},
                                {14, 11},   {0, -20},  {0, 14},   {-7, -20}, {7, 14}};
    return manager;
}

}  // namespace UI
