/*
 * Counts loading signals into a progress value, then swaps the key art for the UI scene. Connect
 * subscribes AddStep to three events, and Start launches a routine that adds one more step once
 * play is possible; Update watches the sum and moves the phase forward. Steps are counted, not
 * told apart, so repeated inventory updates can stand in for another signal.
 */
#include "ui/screens/KeyartPopup.h"

#include <algorithm>

#include "accounts/auth/PlayFabAuth.h"
#include "data/pipeline/GameDataManager.h"
#include "economy/store/EconomyManager.h"
#include "economy/wallet/PlayerWallet.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "gameplay/clock/GameTurnManager.h"

namespace UI {

KeyartPopup::~KeyartPopup() { Disconnect(); }

void KeyartPopup::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &KeyartPopup::Inject);
}

void KeyartPopup::Inject(Accounts::PlayFabAuth* auth, InGameData::GameDataManager* dataManager,
                         Economy::EconomyManager* economyManager, Economy::PlayerWallet* wallet) {
    Connect(dataManager != nullptr ? &dataManager->ObjectsReady() : nullptr,
            economyManager != nullptr ? &economyManager->OnStoreLoaded : nullptr,
            wallet != nullptr ? &wallet->OnPlayerInventoryUpdated : nullptr, [auth] {
                return auth != nullptr && auth->IsLoggedIn() &&
                       Gameplay::GameTurnManager::GameClockState == Gameplay::GameClockStates::running;
            });
}

void KeyartPopup::Connect(Utility::Event<>* ready, Utility::Event<>* store, Utility::Event<>* inventory,
                          std::function<bool()> playable) {
    // A second Connect would otherwise leave AddStep subscribed to the old events.
    Disconnect();
    objectsReady = ready;
    storeLoaded = store;
    inventoryUpdated = inventory;
    readyToPlay = std::move(playable);
    for (Utility::Event<>* e : {objectsReady, storeLoaded, inventoryUpdated})
        if (e != nullptr) e->Add(this, &KeyartPopup::AddStep);
}

void KeyartPopup::Disconnect() {
    for (Utility::Event<>* e : {objectsReady, storeLoaded, inventoryUpdated})
        if (e != nullptr) e->Remove(this, &KeyartPopup::AddStep);
    // Clearing the pointers makes a later call do nothing; OnDestroy and the destructor both come
    // here.
    objectsReady = storeLoaded = inventoryUpdated = nullptr;
}

void KeyartPopup::OnDestroy() { Disconnect(); }

void KeyartPopup::Start() { StartRoutine(WaitUntilReady()); }

Engine::Routine KeyartPopup::WaitUntilReady() {
    // The first test covers an unset condition: calling an empty std::function throws.
    co_await Engine::WaitUntil{[this] { return readyToPlay && readyToPlay(); }};
    AddStep();
}

void KeyartPopup::Update() {
    if (progressBarFill != nullptr) progressBarFill->SetFillAmount(std::min(progress, 1.0f));
    auto& scenes = App().Scenes();
    // Quarters are exact in float, so three steps give exactly 1 and keep waiting, with no
    // rounding that could tip the sum over.
    if (phase == Phase::Waiting && progress > 1 && !sceneLoading) {
        sceneLoading = true;
        phase = Phase::Loading;
        if (scenes.FindLoadedScene(uiSceneName) == nullptr) scenes.LoadScene(uiSceneName, Engine::LoadSceneMode::Additive);
        return;
    }
    // The scene step of this frame loads it; the next frame sees it.
    if (phase == Phase::Loading && progress > 1 && scenes.FindLoadedScene(uiSceneName) != nullptr) {
        // The waiting routine may still add a step after this, which changes nothing in this
        // phase.
        phase = Phase::Dissolving;
        // The steps no longer matter.
        Disconnect();
        for (DissolveEffect* effect : dissolveComponents)
            if (effect != nullptr) effect->Play();
    }
}

void DissolveEffect::Play() {
    playing = true;
    elapsed = 0;
    Object().SetActive(true);
}

void DissolveEffect::Update() {
    if (!playing) return;
    elapsed += Engine::Time::UnscaledDeltaTime();
    // A duration of 0 or less finishes on the first update. At 0.3 of 0.6 s, t is 0.5: alpha is
    // half and touches are no longer blocked.
    const float t = seconds > 0 ? std::min(elapsed / seconds, 1.0f) : 1.0f;
    if (auto* group = GetComponent<Engine::UI::CanvasGroup>()) {
        group->SetAlpha(1 - t);
        group->SetBlocksRaycasts(t < 0.5f);
    }
    if (t >= 1) {
        playing = false;
        Object().SetActive(false);
    }
}

}  // namespace UI
