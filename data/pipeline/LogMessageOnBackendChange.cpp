/*
 * Start finds the detector beside this component, subscribes to its two events and launches a
 * routine that waits for the login before enabling it; from then on the handlers report to the
 * log. Without a detector or a backend client, an error is logged and the routine is not started.
 */
#include "data/pipeline/LogMessageOnBackendChange.h"

#include "engine/core/EngineLog.h"
#include "engine/core/InjectionContext.h"

namespace InGameData {

void LogMessageOnBackendChange::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &LogMessageOnBackendChange::Inject);
}

void LogMessageOnBackendChange::Start() {
    detector = GetComponent<DataChangesDetector>();
    if (detector == nullptr) return Engine::EngineLog::Error("LogMessageOnBackendChange: no DataChangesDetector");
    detector->OnCheck.Add(this, &LogMessageOnBackendChange::OnCheck);
    detector->OnCheckError.Add(this, &LogMessageOnBackendChange::OnCheckError);
    if (backend == nullptr) return Engine::EngineLog::Error("LogMessageOnBackendChange: no backend client");
    StartRoutine(EnableAfterLogin());
}

void LogMessageOnBackendChange::OnDestroy() {
    // Null when Start never ran or found no detector; then there is no subscription to take back.
    if (detector == nullptr) return;
    detector->OnCheck.Remove(this, &LogMessageOnBackendChange::OnCheck);
    detector->OnCheckError.Remove(this, &LogMessageOnBackendChange::OnCheckError);
}

Engine::Routine LogMessageOnBackendChange::EnableAfterLogin() {
    IDataBackend* client = backend;
    co_await Engine::WaitUntil{[client] { return client->IsClientLoggedIn(); }};
    detector->SetEnabled(true);
}

void LogMessageOnBackendChange::OnCheck() {
    if (detector->HasDataBeenChanged()) {
        Engine::EngineLog::Error("BACKEND DATA HAS CHANGED! SHOW OVERLAY AND RESTART!");
        // Only a detected change disables the detector here; an unchanged or failed check leaves
        // it enabled.
        detector->SetEnabled(false);
    } else {
        Engine::EngineLog::Info("Backend data hasn't been changed.");
    }
}

void LogMessageOnBackendChange::OnCheckError() {
    Engine::EngineLog::Error(
        "ERROR WHILE CHECKING IF BACKEND HAD CHANGED! SHOW OVERLAY? DO NOTHING AND WAIT FOR NEXT RETRY?");
}

}  // namespace InGameData
