/*
 * Polls the backend for a title-data hash and keeps the first and the latest answer for
 * HasDataBeenChanged to compare. Enabling starts a routine that calls Check, waits, and repeats;
 * answers arrive later through callbacks and end in OnCheck or OnCheckError.
 */
#include "data/pipeline/DataChangesDetector.h"

#include "engine/core/EngineLog.h"
#include "engine/core/InjectionContext.h"

namespace InGameData {

void DataChangesDetector::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &DataChangesDetector::Inject);
}

void DataChangesDetector::OnEnable() {
    // Both enabling and disabling advance the number. A request sent at 1 is ignored after a
    // disable (2) and also after the next enable (3).
    ++enabling;
    StartRoutine(CheckPeriodically());
}

void DataChangesDetector::OnDisable() {
    ++enabling;
    initialDataHash.reset();
    lastHashRead.reset();
}

Engine::Routine DataChangesDetector::CheckPeriodically() {
    while (true) {
        Check();
        // The wait starts when the request has been issued, not when it is answered.
        co_await Engine::WaitRealSeconds{static_cast<double>(checkFrequencyInSeconds)};
    }
}

void DataChangesDetector::Check() {
    Engine::EngineLog::Info("Checking for changes...");
    if (backend == nullptr) {
        Engine::EngineLog::Error("DataChangesDetector: no backend client");
        OnCheckError.Raise();
        return;
    }
    // The callbacks hold a Ref instead of this, because the component may be gone when the answer
    // comes.
    Engine::Ref<DataChangesDetector> self(this);
    const int at = enabling;
    backend->ExecuteCloudScript(
        HashFunctionName, nlohmann::json(),
        [self, at](const nlohmann::json& result) {
            auto* detector = self.Get();
            if (detector != nullptr && detector->enabling == at) detector->OnHashResult(result);
        },
        [self, at](const IDataBackend::Error&) {
            auto* detector = self.Get();
            if (detector != nullptr && detector->enabling == at) detector->OnCheckError.Raise();
        });
}

void DataChangesDetector::OnHashResult(const nlohmann::json& result) {
    // The value is read as the text of a JSON object, whichever form the client handed over.
    nlohmann::json object = result;
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so ends in the error branch below.
    if (result.is_string()) object = nlohmann::json::parse(result.get<std::string>(), nullptr, false);
    const auto hash = object.is_object() ? object.find("Hash") : object.end();
    if (!object.is_object() || hash == object.end() || !hash->is_string()) {
        Engine::EngineLog::Error("GetCurrentTitleDataHash answered without a Hash text: " + result.dump());
        OnCheckError.Raise();
        return;
    }
    // Answers "a1", "a1", "b2" set the initial hash, then a last hash that is equal, then one that
    // differs; only after the third does HasDataBeenChanged return true.
    if (!initialDataHash)
        initialDataHash = hash->get<std::string>();
    else
        lastHashRead = hash->get<std::string>();
    // Raised for every valid answer, changed or not.
    OnCheck.Raise();
}

}  // namespace InGameData
