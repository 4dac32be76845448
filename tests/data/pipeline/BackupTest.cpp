// Local meta-data backups: one file per meta read, written whole, read back newest first with
// unreadable files skipped.
#include <fstream>
#include <algorithm>
#include <cctype>

#include "data/records/RecordJson.h"
#include "tests/data/pipeline/PipelineFixture.h"

namespace PipelineTesting {
namespace {

// Checks the backup component on real files in its storage directory, using the pipeline fixture's
// reader, manager and captured log. Some tests let a meta read create the backup and inspect the
// resulting file; others write files by hand and ask for the latest readable one. File names carry
// the time stamp that decides which backup is newest, so the names in the tables matter as much as
// the contents.
class BackupTest : public PipelineFixture {
protected:
    std::vector<std::string> BackupFiles() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(backups->StoragePath()))
            names.push_back(entry.path().filename().string());
        // A directory iterator has no defined order; sorting lets tests address files by index.
        std::ranges::sort(names);
        return names;
    }
    void WriteFile(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the file is complete when
        // the method returns. Binary mode keeps the bytes as given.
        std::ofstream(backups->StoragePath() / name, std::ios::binary) << text;
    }
};

TEST_F(BackupTest, EveryMetaReadIsStoredWholeUnderTheDownloadedName) {
    EXPECT_TRUE(std::filesystem::is_directory(backups->StoragePath())) << "created with the component";
    EXPECT_TRUE(BackupFiles().empty());
    LogIn();
    reader->ReadStartingDate();
    reader->ReadPlayerGameData();
    driver->Frame();
    // Checked before the meta read, so the single file found later can only come from that read.
    EXPECT_TRUE(BackupFiles().empty()) << "only meta reads are backed up";
    reader->ReadMetaData();
    driver->Frame();
    const auto files = BackupFiles();
    ASSERT_EQ(files.size(), 1u);
    const std::string prefix = "Meta_downloaded_";
    // 16 characters of prefix, 14 digits of time stamp and 4 for ".txt" make 34.
    ASSERT_EQ(files[0].size(), prefix.size() + 14 + 4) << files[0];
    EXPECT_TRUE(files[0].starts_with(prefix) && files[0].ends_with(".txt")) << files[0];
    const std::string stamp = files[0].substr(prefix.size(), 14);
    // The character is taken as unsigned char because std::isdigit is undefined for negative
    // values.
    EXPECT_TRUE(std::ranges::all_of(stamp, [](unsigned char ch) { return std::isdigit(ch) != 0; })) << files[0];
    const auto latest = backups->LoadLatestBackup();
    ASSERT_TRUE(latest.has_value());
    EXPECT_EQ(InGameData::RecordJson::Write(*latest), InGameData::RecordJson::Write(manager->metaData()));
    EXPECT_EQ(latest->startingDate, Utility::DateTime()) << "the starting date is not part of a backup";
}

TEST_F(BackupTest, TheNewestReadableBackupWinsAndBrokenOnesAreSkippedWithAWarning) {
    InGameData::MetaData older;
    older.globalConfig.currentPlayfabVersion = 3;
    InGameData::MetaData newer;
    newer.globalConfig.currentPlayfabVersion = 4;
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        std::optional<int> version;
        size_t warnings;
    };
    // In the third row the files of 4 January (cut off) and 3 January (text for a number) each
    // cost one warning before the one of 1 January gives version 3. An empty file is unreadable
    // too. Names that are not backups, such as notes.txt or one ending in .tmp, are passed over
    // without a warning.
    const Case cases[] = {
        {"no backups", {}, std::nullopt, 0},
        {"newest wins",
         {{"Meta_downloaded_20260101120000.txt", InGameData::RecordJson::Write(older)},
          {"Meta_editor_20260102120000.txt", InGameData::RecordJson::Write(newer)}},
         4,
         0},
        {"broken newest skipped",
         {{"Meta_downloaded_20260101120000.txt", InGameData::RecordJson::Write(older)},
          {"Meta_downloaded_20260103120000.txt", "{\"globalConfig\": {\"currentPlayfabVersion\": \"x\"}}"},
          {"Meta_downloaded_20260104120000.txt", "{\"demons\": ["}},
         3,
         2},
        {"only broken", {{"Meta_downloaded_20260103120000.txt", ""}}, std::nullopt, 1},
        {"other files ignored",
         {{"notes.txt", "{}"}, {"Meta_downloaded_20260101120000.txt.tmp", "{"}},
         std::nullopt,
         0},
    };
    for (const Case& c : cases) {
        // Each row starts with an empty directory and a cleared log, so files and warnings of
        // earlier rows do not count.
        std::filesystem::remove_all(backups->StoragePath());
        std::filesystem::create_directories(backups->StoragePath());
        for (const auto& [name, text] : c.files) WriteFile(name, text);
        log.Clear();
        const auto latest = backups->LoadLatestBackup();
        EXPECT_EQ(latest.has_value(), c.version.has_value()) << c.what;
        if (latest && c.version) {
            EXPECT_EQ(latest->globalConfig.currentPlayfabVersion, *c.version) << c.what;
        }
        EXPECT_EQ(log.CountContaining("Ignoring unreadable backup"), c.warnings) << c.what;
    }
}

TEST_F(BackupTest, AnEditorCopyReplacesNothingAndLeavesNoTemporaryFile) {
    LogIn();
    reader->ReadMetaData();
    driver->Frame();
    backups->StoreEditorCurrentMetaData();
    const auto files = BackupFiles();
    // Exactly two files: the download is still there, and no temporary file stayed behind. Sorted
    // by name, "downloaded" comes before "editor".
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(files[0].starts_with("Meta_downloaded_"));
    EXPECT_TRUE(files[1].starts_with("Meta_editor_"));
}

TEST_F(BackupTest, AnUnwritableDirectoryIsLoggedNotThrown) {
    LogIn();
    std::filesystem::remove_all(backups->StoragePath());
    // An ordinary file now has the directory's path, so no file can be created beneath it and the
    // write must fail.
    std::ofstream(backups->StoragePath()) << "a file where the directory was";
    reader->ReadMetaData();
    driver->Frame();
    EXPECT_EQ(log.CountContaining("Cannot write the backup"), 1u);
    EXPECT_TRUE(manager->metaData().demons.size() > 0) << "the read itself goes on";
}

}  // namespace
}  // namespace PipelineTesting
