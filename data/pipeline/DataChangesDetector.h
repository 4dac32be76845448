// DataChangesDetector: asks the backend, at a fixed interval of real time, for a fingerprint of
// the title data (the script "GetCurrentTitleDataHash", answering {"Hash": "..."}) and compares
// later fingerprints with the first one it got while enabled.
//
// Scene component, disabled until LogMessageOnBackendChange enables it after login; main thread.
// Collaborator (injected): IDataBackend. Enabling checks at once and then every
// checkFrequencyInSeconds; disabling forgets the first fingerprint, so the next enabling starts
// over. An answer that arrives while disabled is dropped.
#pragma once

#include <optional>
#include <string>

#include "data/pipeline/IDataBackend.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace InGameData {

class DataChangesDetector : public Engine::Component {
public:
    static constexpr int DefaultCheckFrequencyInSeconds = 300;
    static constexpr const char* HashFunctionName = "GetCurrentTitleDataHash";

    explicit DataChangesDetector(int checkFrequencyInSeconds = DefaultCheckFrequencyInSeconds)
        : checkFrequencyInSeconds(checkFrequencyInSeconds) {}

    void Inject(IDataBackend* backend) { this->backend = backend; }
    void InjectDependencies(Engine::InjectionContext& context) override;

    bool HasDataBeenChanged() const { return initialDataHash && lastHashRead && *initialDataHash != *lastHashRead; }
    const std::optional<std::string>& InitialDataHash() const { return initialDataHash; }
    const std::optional<std::string>& LastHashRead() const { return lastHashRead; }
    int CheckFrequencyInSeconds() const { return checkFrequencyInSeconds; }

    Utility::Event<> OnCheck;
    Utility::Event<> OnCheckError;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine CheckPeriodically();
    void Check();
    void OnHashResult(const nlohmann::json& result);

    IDataBackend* backend = nullptr;
    int checkFrequencyInSeconds;
    std::optional<std::string> initialDataHash;
    std::optional<std::string> lastHashRead;
    // Answers of an earlier enabling are stale: the fingerprint they carry belongs to it.
    int enabling = 0;
};

}  // namespace InGameData
