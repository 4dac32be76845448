/*
 * Tests the integer settings stores. A contract suite runs the same checks on the memory and the
 * file store, and a second fixture covers what only concerns files. Those tests work with the raw
 * text, a header line followed by lines of key, tab and number, which they write before
 * constructing a store or read after a SetInt. Constructing another store on the same path plays
 * the part of the next program run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/CaptureLogger.h"
#include "engine/core/FileDeviceSettings.h"
#include "engine/core/MemoryDeviceSettings.h"

namespace {

namespace fs = std::filesystem;

// A fresh directory per test under the system temp directory.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "umbrak-settings-XXXXXX").string();
        // mkdtemp creates the directory and writes its unique name over the X characters in place,
        // so it needs a writable buffer.
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // With an error_code, a failed removal is ignored; an exception leaving the destructor
        // would end the program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::string Read(const fs::path& file) {
    // Binary mode keeps line ends as they are for exact comparison. A file that cannot be opened
    // reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const fs::path& file, const std::string& text) {
    // Replaces any earlier content. The stream closes on return, so a store constructed next sees
    // the whole text.
    std::ofstream out(file, std::ios::binary);
    out << text;
}

// The behaviour both stores share, run against each.
struct StoreKind {
    const char* name;
    // Takes the directory as an argument because it exists only once a test is running; the memory
    // store ignores it.
    std::unique_ptr<Engine::IDeviceSettings> (*make)(const fs::path& dir);
};

class DeviceSettingsContract : public ::testing::TestWithParam<StoreKind> {
protected:
    TempDir dir;
};

// SetInt and DeleteKey return an error only on failure, so an empty optional means success.
// Deleting a key that does not exist counts as success.
TEST_P(DeviceSettingsContract, KeysAndDefaults) {
    auto store = GetParam().make(dir.path);
    EXPECT_FALSE(store->HasKey("FTUE Completed"));
    EXPECT_EQ(store->GetInt("FTUE Completed"), 0);
    EXPECT_EQ(store->GetInt("FTUE Completed", 7), 7);
    EXPECT_FALSE(store->SetInt("FTUE Completed", 1).has_value());
    EXPECT_FALSE(store->SetInt("LastLoginDay", -45).has_value());
    EXPECT_TRUE(store->HasKey("FTUE Completed"));
    EXPECT_EQ(store->GetInt("FTUE Completed", 7), 1);
    EXPECT_EQ(store->GetInt("LastLoginDay"), -45);
    EXPECT_FALSE(store->DeleteKey("LastLoginDay").has_value());
    EXPECT_FALSE(store->HasKey("LastLoginDay"));
    EXPECT_FALSE(store->DeleteKey("never there").has_value());
}

// Tabs and line breaks separate the parts of the file, so a key containing one could not be read
// back. The memory store has to refuse the same keys, so that code tested with it behaves alike on
// files.
TEST_P(DeviceSettingsContract, KeysThatCannotBeStoredAreRefused) {
    auto store = GetParam().make(dir.path);
    for (const char* bad : {"", "with\ttab", "two\nlines", "cr\r"}) {
        auto error = store->SetInt(bad, 1);
        ASSERT_TRUE(error.has_value()) << bad;
        EXPECT_EQ(error->kind, Engine::SettingsError::Kind::InvalidKey);
        EXPECT_FALSE(store->HasKey(bad));
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, DeviceSettingsContract,
                         ::testing::Values(StoreKind{"Memory",
                                                     [](const fs::path&) -> std::unique_ptr<Engine::IDeviceSettings> {
                                                         return std::make_unique<Engine::MemoryDeviceSettings>();
                                                     }},
                                           StoreKind{"File",
                                                     [](const fs::path& d) -> std::unique_ptr<Engine::IDeviceSettings> {
                                                         return std::make_unique<Engine::FileDeviceSettings>(
                                                             (d / "settings").string());
                                                     }}),
                         [](const ::testing::TestParamInfo<StoreKind>& info) { return std::string(info.param.name); });

struct FileDeviceSettingsTest : ::testing::Test {
    TempDir dir;
    // Uses dir, so it has to be declared after it: members are initialised in order of
    // declaration.
    fs::path file = dir.path / "settings";
};

TEST_F(FileDeviceSettingsTest, EveryWriteIsOnDiskAtOnceAndReadBackByTheNextRun) {
    {
        Engine::FileDeviceSettings store(file.string());
        store.SetInt("HasAcceptedTerms", 1);
        // Written through to the file, with nothing left beside it.
        EXPECT_EQ(Read(file), "umbrak-device-settings 1\nHasAcceptedTerms\t1\n");
        store.SetInt("FTUE Checkpoint id", 12);
        // Setting a key again must replace its line, since a file with a repeated key counts as
        // corrupt.
        store.SetInt("HasAcceptedTerms", 0);
    }
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    Engine::FileDeviceSettings next(file.string());
    EXPECT_FALSE(next.LoadedCorruptFile());
    // The default of 5 differs from the stored 0, so a lost key would show.
    EXPECT_EQ(next.GetInt("HasAcceptedTerms", 5), 0);
    EXPECT_EQ(next.GetInt("FTUE Checkpoint id"), 12);
}

// The leftover must neither be read in place of the real file nor stand in the way of the next
// write.
TEST_F(FileDeviceSettingsTest, ATemporaryFileLeftByACrashDoesNotMatter) {
    {
        Engine::FileDeviceSettings store(file.string());
        store.SetInt("AskedAppRate", 1);
    }
    // A crash between writing the temporary file and the rename leaves the old file whole.
    Write(file.string() + ".tmp", "umbrak-device-settings 1\nAskedAppRate\t");
    Engine::FileDeviceSettings next(file.string());
    EXPECT_EQ(next.GetInt("AskedAppRate"), 1);
    EXPECT_FALSE(next.SetInt("AskedAppRate", 2).has_value());
    // A new store has only the file to go by, so 2 must have reached the disk.
    EXPECT_EQ(Engine::FileDeviceSettings(file.string()).GetInt("AskedAppRate"), 2);
}

// One bad line voids the whole file. In the "cut off" case the A line is fine, but B lacks its
// closing newline, so A is dropped as well and the next SetInt writes just the header and B.
TEST_F(FileDeviceSettingsTest, CorruptFilesGiveDefaultsWithAWarningAndAreReplacedOnWrite) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The binary case passes its length because its first byte is zero, where a plain C string
    // would end.
    const Case cases[] = {
        {"empty", ""},
        {"unknown header", "settings v2\nA\t1\n"},
        {"no tab", "umbrak-device-settings 1\nA 1\n"},
        {"empty key", "umbrak-device-settings 1\n\t1\n"},
        {"not a number", "umbrak-device-settings 1\nA\tone\n"},
        {"trailing junk", "umbrak-device-settings 1\nA\t1x\n"},
        {"out of range", "umbrak-device-settings 1\nA\t99999999999\n"},
        {"no value", "umbrak-device-settings 1\nA\t\n"},
        {"cut off", "umbrak-device-settings 1\nA\t1\nB\t2"},
        {"repeated key", "umbrak-device-settings 1\nA\t1\nA\t2\n"},
        {"binary", std::string("\x00\xff\x13", 3)},
    };
    for (const Case& c : cases) {
        Write(file, c.text);
        // Opened before the store, because the file is loaded, and the warning logged, during
        // construction.
        Engine::ScopedLogCapture log;
        Engine::FileDeviceSettings store(file.string());
        EXPECT_TRUE(store.LoadedCorruptFile()) << c.name;
        EXPECT_FALSE(store.HasKey("A")) << c.name;
        EXPECT_EQ(log.CountContaining("is corrupt"), 1u) << c.name;
        store.SetInt("B", 3);
        EXPECT_EQ(Read(file), "umbrak-device-settings 1\nB\t3\n") << c.name;
    }
}

// Unlike an empty file, which counts as corrupt, a missing one is the normal state of a first run.
TEST_F(FileDeviceSettingsTest, AMissingFileIsNoSettingsYetWithoutAWarning) {
    Engine::ScopedLogCapture log;
    Engine::FileDeviceSettings store(file.string());
    EXPECT_FALSE(store.LoadedCorruptFile());
    EXPECT_TRUE(log.Lines().empty());
}

// The store does not create the missing parent directory, so the write fails. The new value is
// kept in memory all the same, and GetInt gives 200 although SetInt returned an error.
TEST_F(FileDeviceSettingsTest, AFailedWriteIsReportedAndTheValueHoldsForThisRun) {
    Engine::ScopedLogCapture log;
    Engine::FileDeviceSettings store((dir.path / "missing-dir" / "settings").string());
    auto error = store.SetInt("LastLoginDay", 200);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, Engine::SettingsError::Kind::WriteFailed);
    EXPECT_NE(error->message.find("missing-dir"), std::string::npos);
    EXPECT_EQ(store.GetInt("LastLoginDay"), 200);
    EXPECT_EQ(log.CountContaining("Device settings not saved"), 1u);
}

TEST_F(FileDeviceSettingsTest, AFailedWriteLeavesThePreviousFileUntouched) {
    {
        Engine::FileDeviceSettings store(file.string());
        store.SetInt("A", 1);
    }
    Engine::FileDeviceSettings store(file.string());
    // A directory where the temporary file must go makes the write fail, even for root.
    fs::create_directory(file.string() + ".tmp");
    EXPECT_TRUE(store.SetInt("A", 2).has_value());
    // The write fails before the temporary file could replace the real one, so the disk keeps 1
    // while this store already answers 2.
    EXPECT_EQ(Read(file), "umbrak-device-settings 1\nA\t1\n");
    EXPECT_EQ(store.GetInt("A"), 2);
}

}  // namespace
