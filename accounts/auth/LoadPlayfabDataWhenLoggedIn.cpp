/*
 * Waits in a routine for the backend session, then starts the reads on the reader that Awake
 * found. Nothing waits for the reads to finish.
 */
#include "accounts/auth/LoadPlayfabDataWhenLoggedIn.h"

#include "data/backend/IBackendClient.h"
#include "data/pipeline/DataReaderPlayFab.h"
#include "engine/core/EngineLog.h"
#include "engine/core/InjectionContext.h"

namespace Accounts {

void LoadPlayfabDataWhenLoggedIn::Inject(InGameData::IBackendClient* backendClient) {
    this->backendClient = backendClient;
}

void LoadPlayfabDataWhenLoggedIn::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &LoadPlayfabDataWhenLoggedIn::Inject);
}

void LoadPlayfabDataWhenLoggedIn::Awake() {
    reader = GetComponent<InGameData::DataReaderPlayFab>();
}

void LoadPlayfabDataWhenLoggedIn::Start() {
    Engine::EngineLog::Info("Waiting for PlayFab login.");
    StartRoutine(LoadWhenLoggedIn());
}

Engine::Routine LoadPlayfabDataWhenLoggedIn::LoadWhenLoggedIn() {
    // Checked again until it holds, so a missing client simply keeps the routine waiting.
    co_await Engine::WaitUntil{[this] { return backendClient != nullptr && backendClient->IsClientLoggedIn(); }};
    // Without a reader the routine ends and ReadsStarted() stays false.
    if (reader == nullptr) co_return;
    // Set first, so code run by the reads already sees it as true.
    readsStarted = true;
    reader->ReadStartingDate();
    reader->ReadMetaData();
    reader->ReadPlayerGameData();
}

}  // namespace Accounts
