// LogMessageOnBackendChange: starts the DataChangesDetector on its own object once the backend
// session exists, reports each comparison in the log and stops the detector after the first
// change. The game does not reload its data on a change.
//
// Scene component on the detector's object; main thread. Collaborator (injected): IDataBackend.
#pragma once

#include "data/pipeline/DataChangesDetector.h"
#include "data/pipeline/IDataBackend.h"
#include "engine/core/Component.h"

namespace InGameData {

class LogMessageOnBackendChange : public Engine::Component {
public:
    void Inject(IDataBackend* backend) { this->backend = backend; }
    void InjectDependencies(Engine::InjectionContext& context) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine EnableAfterLogin();
    void OnCheck();
    void OnCheckError();

    IDataBackend* backend = nullptr;
    DataChangesDetector* detector = nullptr;
};

}  // namespace InGameData
