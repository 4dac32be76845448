// DataReaderPlayFab: the game's reader. The meta data comes from the title data, the player data
// from the player's user data and the starting date from the backend clock.
//
// Scene component; main thread. Collaborator (injected): IDataBackend. The login flow calls
// ReadStartingDate, ReadMetaData and ReadPlayerGameData once the backend session exists; the
// answers may arrive in any order. A failed title or user read raises OnDataReadError; a failed
// time read is only logged. Answers that arrive after the component is gone are dropped.
#pragma once

#include "data/pipeline/DataReaderJson.h"
#include "data/pipeline/IDataBackend.h"

namespace InGameData {

class DataReaderPlayFab : public DataReaderJson {
public:
    void Inject(IDataBackend* backend) { this->backend = backend; }
    void InjectDependencies(Engine::InjectionContext& context) override;

    void ReadStartingDate();
    void ReadMetaData() override;
    void ReadPlayerGameData() override;

    // The moment the app started on the backend clock: the backend time less the whole seconds
    // the app had been running when the answer came.
    static Utility::DateTime StartingDateFrom(Utility::DateTime backendTime, double realtimeSinceStartup);

private:
    IDataBackend* backend = nullptr;
};

}  // namespace InGameData
