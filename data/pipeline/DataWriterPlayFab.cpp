/*
 * Stores a player record in two backend calls: first the user data, then, after a random delay,
 * the statistics. The second call starts from the success callback of the first, so a failed
 * user-data update sends no statistics. OnDataWrite is raised when the statistics have been
 * accepted, while a failure of either call raises OnDataWriteError with the same Player type.
 */
#include "data/pipeline/DataWriterPlayFab.h"

#include "data/pipeline/IOSettings.h"
#include "data/records/UserDataLayout.h"
#include "engine/core/EngineLog.h"
#include "engine/core/InjectionContext.h"

namespace InGameData {

DataWriterPlayFab::DataWriterPlayFab() : random(std::random_device{}()) {}

void DataWriterPlayFab::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &DataWriterPlayFab::Inject);
}

void DataWriterPlayFab::WriteMetaData(const MetaData&) {
    RaiseDataSavingError(DataType::Meta);
    Engine::EngineLog::Error("Invalid operation. Tried to use a non-admin writer to write admin data.");
}

void DataWriterPlayFab::WritePlayerGameData(const PlayerGameData& record) {
    if (backend == nullptr) return Engine::EngineLog::Error("DataWriterPlayFab: no backend client");
    IDataBackend::KeyValues data;
    for (auto& [key, value] : UserDataLayout::Split(record)) data.emplace(std::move(key), std::move(value));
    Engine::Ref<DataWriterPlayFab> self(this);
    // The statistics are copied into the success callback because the record belongs to the caller
    // and may be gone when the answer arrives; GameDataManager::RequestSave passes a local.
    backend->UpdateUserData(
        data,
        [self, stats = record.playerStats] {
            auto* writer = self.Get();
            if (writer == nullptr || !writer->IsActiveAndEnabled()) return;
            // Both bounds are inclusive, so 1 and 9 can be drawn.
            std::uniform_int_distribution<int> delay(MinStatisticsDelaySeconds, MaxStatisticsDelaySeconds);
            writer->StartRoutine(writer->SendStatisticsLater(delay(writer->random), stats));
        },
        [self](const IDataBackend::Error& error) {
            if (auto* writer = self.Get()) writer->RaiseDataSavingError(DataType::Player);
            // Logging needs no writer, since LogWriteError is static, so the failure is logged
            // even when the component is gone.
            LogWriteError(error);
        });
}

void DataWriterPlayFab::WritePlayerStatistics(const PlayerGameData& record) {
    SendStatistics(record.playerStats);
}

// The statistics are taken by value so that the coroutine owns its copy; a reference could dangle
// once the routine is suspended and the callback that started it has returned.
Engine::Routine DataWriterPlayFab::SendStatisticsLater(int delaySeconds, PlayerStats stats) {
    co_await Engine::WaitRealSeconds{static_cast<double>(delaySeconds)};
    SendStatistics(stats);
}

void DataWriterPlayFab::SendStatistics(const PlayerStats& stats) {
    if (backend == nullptr) return Engine::EngineLog::Error("DataWriterPlayFab: no backend client");
    const std::vector<IDataBackend::Statistic> statistics{
        {std::string(IOSettings::StatisticScoreKey), stats.scoreWeekly},
        {std::string(IOSettings::StatisticScoreAllTimeKey), stats.scoreAllTime},
    };
    Engine::Ref<DataWriterPlayFab> self(this);
    backend->UpdatePlayerStatistics(
        statistics,
        [self] {
            // For a full save this is the end of the second step; a direct WritePlayerStatistics
            // call raises the same event.
            if (auto* writer = self.Get()) writer->RaiseDataSaved(DataType::Player);
        },
        [self](const IDataBackend::Error& error) {
            if (auto* writer = self.Get()) writer->RaiseDataSavingError(DataType::Player);
            LogWriteError(error);
        });
}

void DataWriterPlayFab::LogWriteError(const IDataBackend::Error& error) {
    Engine::EngineLog::Error("Player data writing error: " + error.ErrorMessage + error.ErrorDetails + " \n " +
                             error.Report);
}

}  // namespace InGameData
