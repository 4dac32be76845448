// DataWriterPlayFab: the game's writer. A player write stores "gameDataA" and one "gohData_<n>"
// key per segment of five gates in one user-data update, then, a random 1 to 9 whole seconds
// of real time after that succeeded, the statistics "score" and "scoreAllTime".
//
// Scene component; main thread. Collaborator (injected): IDataBackend. Writes are neither queued
// nor retried: several may be in flight, each with its own delayed statistics. The delay is a
// routine of this component, so disabling or destroying it drops the pending statistics (the
// next save sends them again). The delay's randomness is not game state: it never touches the
// simulation. Meta data is not writable through this writer.
#pragma once

#include <random>

#include "data/pipeline/DataWriter.h"
#include "data/pipeline/IDataBackend.h"
#include "data/records/PlayerStats.h"

namespace InGameData {

class DataWriterPlayFab : public DataWriter {
public:
    static constexpr int MinStatisticsDelaySeconds = 1;
    static constexpr int MaxStatisticsDelaySeconds = 9;

    DataWriterPlayFab();

    void Inject(IDataBackend* backend) { this->backend = backend; }
    void InjectDependencies(Engine::InjectionContext& context) override;

    void WriteMetaData(const MetaData& metaData) override;
    void WritePlayerGameData(const PlayerGameData& record) override;
    // Only the statistics part of a player write, sent at once.
    void WritePlayerStatistics(const PlayerGameData& record);

private:
    Engine::Routine SendStatisticsLater(int delaySeconds, PlayerStats stats);
    void SendStatistics(const PlayerStats& stats);
    static void LogWriteError(const IDataBackend::Error& error);

    IDataBackend* backend = nullptr;
    std::mt19937 random;
};

}  // namespace InGameData
