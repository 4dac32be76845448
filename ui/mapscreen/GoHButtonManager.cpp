/*
 * Keeps the map's buttons in step with the gates: AddGohsToMap walks the loaded gates, and
 * InstantiateGoHButton builds, wires and wakes a button for each one that qualifies. The pass can
 * be repeated at no cost in duplicates, because goHButtons remembers the ids already served.
 * Inject must come first: it stores the collaborators the pass needs and makes the two event
 * subscriptions that OnDestroy takes back.
 */
#include "ui/mapscreen/GoHButtonManager.h"

#include "audio/IAudioManager.h"
#include "data/pipeline/GameDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/IDeviceSettings.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/events/GameplayEventManager.h"
#include "gameplay/gates/GoH.h"
#include "ui/mapscreen/ButtonOpenGoH.h"
#include "ui/map/MapGrid.h"
#include "ui/mapscreen/UIGohKillParticleHandler.h"
#include "ui/screens/UIMessageManager.h"

namespace UI {

using Gameplay::Detail::GoH;
using Gameplay::Detail::GoHState;

void GoHButtonManager::Inject(InGameData::GameDataManager* data, Audio::IAudioManager* audio, UIMessageManager* messages,
                              Engine::IDeviceSettings* deviceSettings, Gameplay::GameplayEventManager* events) {
    dataManager = data;
    audioManager = audio;
    messageManager = messages;
    settings = deviceSettings;
    gameplayEvents = events;
    Gameplay::GameTurnManager::OnTurnEndPhase.Add(this, &GoHButtonManager::AddGohsToMap);
    Gameplay::GameTurnManager::OnPause.Add(this, &GoHButtonManager::AddGohsToMap);
}

void GoHButtonManager::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &GoHButtonManager::Inject);
}

void GoHButtonManager::Start() {
    AddGohsToMap();
}

void GoHButtonManager::Update() {
    const bool live = Gameplay::GameTurnManager::GameClockState == Gameplay::GameClockStates::running;
    // Acts on the change to running, not on each running frame; wasLive starts false, so a clock
    // already running at the first Update also causes a pass.
    if (live && !wasLive) AddGohsToMap();
    wasLive = live;
}

void GoHButtonManager::OnDestroy() {
    // The events are static and outlive this component; a subscription left behind would call into
    // a destroyed manager.
    Gameplay::GameTurnManager::OnTurnEndPhase.Remove(this, &GoHButtonManager::AddGohsToMap);
    Gameplay::GameTurnManager::OnPause.Remove(this, &GoHButtonManager::AddGohsToMap);
}

bool GoHButtonManager::HasButton(int goHId) const {
    for (const Entry& entry : goHButtons)
        if (entry.goHId == goHId) return true;
    return false;
}

// Differs from HasButton once a button is destroyed: its entry still counts there, but gives null
// here.
ButtonOpenGoH* GoHButtonManager::ButtonOf(int goHId) const {
    for (const Entry& entry : goHButtons)
        if (entry.goHId == goHId && entry.button) return entry.button.Get();
    return nullptr;
}

void GoHButtonManager::AddGohsToMap() {
    if (Gameplay::GameTurnManager::GameClockState != Gameplay::GameClockStates::running) return;
    if (dataManager == nullptr || !dataManager->FinishedLoading()) return;
    const int average = dataManager->GetHighestDemonsAverageLevel();
    const bool tutorialDone = settings != nullptr && settings->GetInt(FtueCompletedKey) == 1;
    for (GoH* gate : dataManager->GatesOfHell()) {
        if (gate == nullptr) continue;
        // With FTUEMode set and FTUEGoH null this skips every gate, since null gates are already
        // gone.
        if (FTUEMode && gate != FTUEGoH) continue;
        const GoHState state = gate->State();
        if (state == GoHState::queued || state == GoHState::destroyed) continue;
        // Ids stay listed after a button is destroyed, so a gate's button is not made a second
        // time.
        if (HasButton(gate->Id())) continue;
        if (state == GoHState::closed && !gate->HasRewardsToCollect()) continue;
        // A gate of rarity 2 with an average demon level of 14 is given 16.
        if ((state == GoHState::open || state == GoHState::created) && tutorialDone)
            gate->SetPlayerLevel(gate->MetaData().Rarity() + average);
        if (mapGrid != nullptr) mapGrid->ShowZonesWhenButtonIdle(*gate);
        ButtonOpenGoH& button = InstantiateGoHButton(*gate);
        if (!focused && focusCamera) {
            focused = true;
            focusCamera(button.worldPosition);
        }
    }
}

ButtonOpenGoH& GoHButtonManager::InstantiateGoHButton(GoH& goH) {
    ButtonOpenGoH& button = goHButtonPrefab(*mapCanvas, goH);
    button.camera = camera;
    // Qualified because ButtonOpenGoH declares its own Inject, which hides the base class's.
    button.UIButtonBase::Inject(audioManager);
    button.Inject(nullptr, dataManager, messageManager);
    if (auto* kills = button.Object().GetComponentInChildren<UIGohKillParticleHandler>(true)) {
        kills->Inject(gameplayEvents);
        kills->Initialize(&goH);
    }
    // Listed before the button is initialized and awake, so HasButton already answers true for
    // code that runs during activation.
    goHButtons.push_back(Entry{goH.Id(), Engine::Ref<ButtonOpenGoH>(&button)});
    button.InitializeGoHButton(goH);
    // Awakes the button's tree now that it has its gate and collaborators.
    button.Object().SetActive(true);
    return button;
}

void GoHButtonManager::DestroyGohButton(GoH& goH) {
    for (const Entry& entry : goHButtons)
        if (entry.goHId == goH.Id() && entry.button) Engine::Destroy(entry.button->Object());
}

}  // namespace UI
