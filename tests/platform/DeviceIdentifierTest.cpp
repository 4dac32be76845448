// The device's identifier in its own file beside a copy in the device settings: kept across
// restarts, moved from an older install's settings, restored from the copy when its file is
// damaged, and never replaced by a new one when neither can be trusted (the start-up stops
// with an error naming the file).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/CaptureLogger.h"
#include "engine/core/FileDeviceSettings.h"
#include "platform/FileDeviceIdentifier.h"
#include "tests/support/TempDirectory.h"

namespace Platform {
namespace {

constexpr const char* KnownId = "0123456789abcdef00112233deadbeef";

class DeviceIdentifierTest : public ::testing::Test {
protected:
    std::filesystem::path IdFile() const { return dir.Path() / FileDeviceIdentifier::FileName; }
    std::string SettingsFile() const { return dir.File("settings.txt"); }

    // Opens as a start of the game does; the id, or the error text in `error`.
    std::optional<std::string> Open(std::string* error = nullptr) {
        Engine::FileDeviceSettings settings(SettingsFile());
        auto opened = FileDeviceIdentifier::Open(IdFile(), settings, log);
        if (auto* failure = std::get_if<std::string>(&opened)) {
            if (error != nullptr) *error = *failure;
            return std::nullopt;
        }
        return std::get<std::unique_ptr<FileDeviceIdentifier>>(opened)->DeviceId();
    }
    // Settings as an older install left them: the id only in the four ints.
    void WriteSettingsCopy(const std::string& hex) {
        Engine::FileDeviceSettings settings(SettingsFile());
        for (int part = 0; part < 4; ++part)
            settings.SetInt("DeviceId" + std::to_string(part),
                            static_cast<int>(std::stoul(hex.substr(part * 8, 8), nullptr, 16)));
    }
    std::string Read(const std::filesystem::path& path) const {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    UmbrakTesting::TempDirectory dir;
    Engine::CaptureLogger log;
};

TEST_F(DeviceIdentifierTest, ARandomIdIsMadeOnceAndKeptInItsFileAndTheSettingsAcrossRestarts) {
    const auto first = Open();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 32u);
    EXPECT_EQ(first->find_first_not_of("0123456789abcdef"), std::string::npos) << *first;
    EXPECT_EQ(Read(IdFile()), std::string(FileDeviceIdentifier::Header) + "\n" + *first + "\n");
    EXPECT_EQ(Open(), first);  // the next run of the app
    // The settings copy alone gives the same id back.
    std::filesystem::remove(IdFile());
    EXPECT_EQ(Open(), first);
    EXPECT_EQ(log.CountContaining("Device id: " + *first), 3u);

    UmbrakTesting::TempDirectory otherDevice;
    Engine::FileDeviceSettings otherSettings(otherDevice.File("settings.txt"));
    auto other = FileDeviceIdentifier::Open(otherDevice.Path() / FileDeviceIdentifier::FileName, otherSettings, log);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<FileDeviceIdentifier>>(other));
    EXPECT_NE(std::get<std::unique_ptr<FileDeviceIdentifier>>(other)->DeviceId(), *first);
}

TEST_F(DeviceIdentifierTest, AnOlderInstallsIdMovesFromTheSettingsIntoItsOwnFile) {
    WriteSettingsCopy(KnownId);
    EXPECT_EQ(Open(), KnownId);
    EXPECT_NE(Read(IdFile()).find(KnownId), std::string::npos);
    // From now on a damaged settings file cannot take it.
    std::ofstream(SettingsFile()) << "not settings\x01";
    EXPECT_EQ(Open(), KnownId);
    EXPECT_EQ(log.Lines().back().level, Engine::LogLevel::Info);
}

TEST_F(DeviceIdentifierTest, ADamagedFileIsRestoredFromTheSettingsCopyWithAWarning) {
    WriteSettingsCopy(KnownId);
    ASSERT_EQ(Open(), KnownId);
    const char* damages[] = {"", "umbrak-device-id 1\n0123", "garbage\n0123456789abcdef00112233deadbeef\n",
                             "umbrak-device-id 1\n0123456789ABCDEF00112233DEADBEEF\n"};
    for (const char* damage : damages) {
        SCOPED_TRACE(damage);
        std::ofstream(IdFile(), std::ios::trunc) << damage;
        log.Clear();
        EXPECT_EQ(Open(), KnownId);
        EXPECT_EQ(log.CountContaining("was damaged"), 1u);
        EXPECT_EQ(log.CountContaining(IdFile().string()), 1u);
        EXPECT_NE(Read(IdFile()).find(KnownId), std::string::npos);
    }
}

TEST_F(DeviceIdentifierTest, WhenNoCopyCanBeTrustedTheStartStopsWithAnErrorNamingTheFileAndNothingIsReplaced) {
    struct Case {
        const char* Name;
        std::optional<std::string> IdFileText;
        std::optional<std::string> SettingsText;
        std::string NamedFile;
    };
    const std::string idFile = IdFile().string();
    const Case cases[] = {
        {"damaged id file, no copy", "torn", std::nullopt, idFile},
        {"damaged id file, damaged settings", "torn", "not settings\x01", idFile},
        {"no id file, damaged settings", std::nullopt, "umbrak-device-settings 1\nDeviceId0\t12", SettingsFile()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove(IdFile());
        std::filesystem::remove(SettingsFile());
        if (c.IdFileText) std::ofstream(IdFile()) << *c.IdFileText;
        if (c.SettingsText) std::ofstream(SettingsFile()) << *c.SettingsText;
        std::string error;
        EXPECT_FALSE(Open(&error));
        EXPECT_NE(error.find(c.NamedFile), std::string::npos) << error;
        EXPECT_NE(error.find("--device-id"), std::string::npos) << error;
        // The damaged files are left for the user to look at or remove.
        if (c.IdFileText) {
            EXPECT_EQ(Read(IdFile()), *c.IdFileText);
        } else {
            EXPECT_FALSE(std::filesystem::exists(IdFile()));
        }
    }
    // Removing the named file is the way to start as a new player.
    std::filesystem::remove(SettingsFile());
    EXPECT_TRUE(Open());
}

TEST_F(DeviceIdentifierTest, AnIdThatCannotBeStoredStopsTheStartInsteadOfChangingEveryRun) {
    // A regular file where the data directory should be.
    std::ofstream(dir.Path() / "data") << "x";
    Engine::FileDeviceSettings settings((dir.Path() / "data" / "settings.txt").string());
    auto opened = FileDeviceIdentifier::Open(dir.Path() / "data" / FileDeviceIdentifier::FileName, settings, log);
    ASSERT_TRUE(std::holds_alternative<std::string>(opened));
    EXPECT_NE(std::get<std::string>(opened).find("cannot be stored"), std::string::npos)
        << std::get<std::string>(opened);
}

TEST(FixedDeviceIdentifierTest, AGivenIdIsUsedAsGiven) {
    EXPECT_EQ(FixedDeviceIdentifier("bot-7").DeviceId(), "bot-7");
}

}  // namespace
}  // namespace Platform
