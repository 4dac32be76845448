// DataBackupManager: keeps a local copy of every meta-data read, one file per read, in a backup
// directory ("dataBackups" by default, relative to the working directory), and reads the newest
// readable copy back.
//
// Scene component; main thread. Collaborator (injected): the scene's DataReader. Files are
// named "<type>_<status>_<yyyyMMddHHmmss local time>.txt" and hold the MetaData JSON form (no
// starting date); a file of the same name is replaced. Every write goes to a temporary file that
// is synced and renamed, so a crash never leaves a half-written backup. File-system failures are
// logged, never thrown.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "data/pipeline/DataReader.h"
#include "data/records/MetaData.h"

namespace InGameData {

class DataBackupManager : public Engine::Component {
public:
    static constexpr std::string_view DefaultStoragePath = "dataBackups";

    explicit DataBackupManager(std::filesystem::path storagePath = std::filesystem::path(DefaultStoragePath));

    void Inject(DataReader* dataReader) { this->dataReader = dataReader; }
    void InjectDependencies(Engine::InjectionContext& context) override;

    const std::filesystem::path& StoragePath() const { return storagePath; }
    // A tool entry point: the current meta record under the status word "editor".
    void StoreEditorCurrentMetaData();
    // The meta data of the newest backup that reads back (by file name, so by time); unreadable
    // files are skipped with a warning. None when there is no readable backup.
    std::optional<MetaData> LoadLatestBackup() const;

    // "<type>_<status>_<time>.txt"; the time is local and formatted yyyyMMddHHmmss.
    static std::string BackupFileName(DataType dataType, std::string_view status, std::string_view localTime);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnDataRead(DataType dataType);
    void Store(DataType dataType, std::string_view status, const MetaData& metaData);

    std::filesystem::path storagePath;
    DataReader* dataReader = nullptr;
};

}  // namespace InGameData
