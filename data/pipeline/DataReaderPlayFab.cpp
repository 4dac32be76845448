/*
 * Fetches the starting date, the title data and the user data from the backend, one asynchronous
 * request apiece, and feeds the answers to the inherited setters, which parse, store and announce
 * them. The callbacks hold an Engine::Ref instead of a plain pointer and test it before use,
 * because the component may be destroyed while a request is under way.
 */
#include "data/pipeline/DataReaderPlayFab.h"

#include <cmath>

#include "engine/core/EngineLog.h"
#include "engine/core/InjectionContext.h"
#include "engine/core/Time.h"

namespace InGameData {

void DataReaderPlayFab::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &DataReaderPlayFab::Inject);
}

// Only whole seconds are subtracted, so the fraction of the backend time is kept: 12:00:30 after
// 12.7 seconds of running gives 12:00:18.
Utility::DateTime DataReaderPlayFab::StartingDateFrom(Utility::DateTime backendTime, double realtimeSinceStartup) {
    return backendTime.AddSeconds(-std::floor(realtimeSinceStartup));
}

void DataReaderPlayFab::ReadStartingDate() {
    if (backend == nullptr) return Engine::EngineLog::Error("DataReaderPlayFab: no backend client");
    Engine::Ref<DataReaderPlayFab> self(this);
    backend->GetTime(
        [self](Utility::DateTime time) {
            // The running time is read when the answer arrives, so both values belong to the same
            // moment. Read at the request, it would put the start too late by the duration of the
            // call.
            if (auto* reader = self.Get())
                reader->SetStartingDate(StartingDateFrom(time, Engine::Time::RealtimeSinceStartup()));
        },
        [](const IDataBackend::Error& error) { Engine::EngineLog::Error(error.ErrorMessage); });
}

void DataReaderPlayFab::ReadMetaData() {
    if (backend == nullptr) return Engine::EngineLog::Error("DataReaderPlayFab: no backend client");
    Engine::Ref<DataReaderPlayFab> self(this);
    backend->GetTitleData(
        [self](const IDataBackend::KeyValues& titleData) {
            if (auto* reader = self.Get()) reader->SetTitleData(titleData);
        },
        [self](const IDataBackend::Error&) {
            if (auto* reader = self.Get()) reader->RaiseDataReadingError(DataType::Meta);
        });
}

void DataReaderPlayFab::ReadPlayerGameData() {
    if (backend == nullptr) return Engine::EngineLog::Error("DataReaderPlayFab: no backend client");
    Engine::Ref<DataReaderPlayFab> self(this);
    backend->GetUserData(
        [self](const IDataBackend::KeyValues& userData) {
            if (auto* reader = self.Get()) reader->SetUserData(userData);
        },
        [self](const IDataBackend::Error&) {
            if (auto* reader = self.Get()) reader->RaiseDataReadingError(DataType::Player);
        });
}

}  // namespace InGameData
