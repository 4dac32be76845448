/*
 * Finds or creates the 128-bit id of this device, kept in an identity file with a second copy in
 * the device settings. Open reads both, lets a valid file win, rebuilds a lost or damaged file
 * from the copy, and makes a new id only when nothing suggests an earlier one. Where an id may
 * have been lost it returns a message instead of an object.
 */
#include "platform/FileDeviceIdentifier.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include "engine/core/FileDeviceSettings.h"
#include "engine/core/ILogger.h"
#include "platform/AtomicFile.h"

namespace Platform {

namespace {

using Parts = std::array<uint32_t, 4>;

std::string SettingsKey(int part) {
    return std::string(FileDeviceIdentifier::SettingsKeyPrefix) + std::to_string(part);
}

std::string Hex(const Parts& parts) {
    std::string id;
    for (const uint32_t part : parts) {
        // Eight digits and the terminating zero. Leading zeros are kept, so 0x1f becomes
        // "0000001f" and the id has 32 digits, the length FromHex requires.
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", part);
        id += hex;
    }
    return id;
}

std::optional<Parts> FromHex(std::string_view text) {
    // Accepts just what Hex produces, lowercase included. This check also keeps std::stoul below
    // from throwing.
    if (text.size() != 32 || text.find_first_not_of("0123456789abcdef") != std::string_view::npos) return std::nullopt;
    Parts parts{};
    for (int part = 0; part < 4; ++part)
        parts[part] = static_cast<uint32_t>(std::stoul(std::string(text.substr(part * 8, 8)), nullptr, 16));
    return parts;
}

// The copy counts only when its four keys are present; a partial one is treated as none.
std::optional<Parts> SettingsCopy(const Engine::IDeviceSettings& settings) {
    Parts parts{};
    for (int part = 0; part < 4; ++part) {
        if (!settings.HasKey(SettingsKey(part))) return std::nullopt;
        // Settings hold signed ints, so the part ffffffff is stored as -1 and the cast brings it
        // back unchanged.
        parts[part] = static_cast<uint32_t>(settings.GetInt(SettingsKey(part)));
    }
    return parts;
}

// A failed copy only costs the fallback, so it is a warning, not a stop.
void WriteSettingsCopy(Engine::IDeviceSettings& settings, const Parts& parts, Engine::ILogger& log) {
    for (int part = 0; part < 4; ++part)
        if (auto failed = settings.SetInt(SettingsKey(part), static_cast<int>(parts[part]))) {
            log.LogWarning("Device id: the copy in the device settings was not stored: " + failed->message);
            return;
        }
}

enum class FileState { Missing, Valid, Damaged };

struct FileRead {
    FileState State = FileState::Missing;
    Parts Id{};
    std::string Problem;
};

FileRead ReadIdentityFile(const std::filesystem::path& file) {
    std::error_code ec;
    // Missing means the file is known not to exist. If the lookup itself fails, reading goes on
    // and an unopenable file is reported as Damaged, so an access problem does not lead to a new
    // id.
    if (!std::filesystem::exists(file, ec) && !ec) return {};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {FileState::Damaged, {}, "cannot be read"};
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    const std::string expected = std::string(FileDeviceIdentifier::Header) + "\n";
    if (text.rfind(expected, 0) != 0)
        return {FileState::Damaged,
                {},
                "does not start with the line \"" + std::string(FileDeviceIdentifier::Header) + "\""};
    std::string_view rest(text);
    rest.remove_prefix(expected.size());
    // One final newline is allowed, as WriteIdentityFile adds it; a second one makes the file
    // damaged.
    if (!rest.empty() && rest.back() == '\n') rest.remove_suffix(1);
    const auto parts = FromHex(rest);
    if (!parts) return {FileState::Damaged, {}, "does not hold 32 hex digits after its first line"};
    return {FileState::Valid, *parts, {}};
}

std::string WriteIdentityFile(const std::filesystem::path& file, const Parts& parts) {
    return WriteFileAtomically(file, std::string(FileDeviceIdentifier::Header) + "\n" + Hex(parts) + "\n");
}

Parts NewId() {
    std::random_device entropy;
    // Four draws of 32 bits make up the 128-bit id.
    return {entropy(), entropy(), entropy(), entropy()};
}

}  // namespace

std::variant<std::unique_ptr<FileDeviceIdentifier>, std::string> FileDeviceIdentifier::Open(
    const std::filesystem::path& file, Engine::FileDeviceSettings& settings, Engine::ILogger& log) {
    const FileRead read = ReadIdentityFile(file);
    const auto copy = SettingsCopy(settings);
    const std::string stop =
        " The game does not start, so the player's account is not replaced by a new one: run it with --device-id ID "
        "(earlier runs logged the id as \"Device id: …\" in umbrak.log), or remove ";
    Parts id{};
    std::string origin;
    switch (read.State) {
        case FileState::Valid:
            id = read.Id;
            origin = file.string();
            // This is also true when there is no copy, so a start with a valid file refreshes an
            // absent or outdated one.
            if (copy != id) WriteSettingsCopy(settings, id, log);
            break;
        case FileState::Damaged:
            if (!copy)
                return "The device id file " + file.string() + " is damaged (" + read.Problem +
                       ") and the device settings hold no copy." + stop + file.string() +
                       " to start as a new player on this device.";
            id = *copy;
            origin = "the copy in " + settings.Path();
            // The file must be restored before the start goes on; a failure here stops it even
            // though the id is known.
            if (auto failed = WriteIdentityFile(file, id); !failed.empty())
                return "The device id file " + file.string() + " is damaged and cannot be restored: " + failed;
            log.LogWarning("Device id: " + file.string() + " was damaged (" + read.Problem + "); restored from " +
                           origin);
            break;
        case FileState::Missing:
            if (copy) {
                id = *copy;
                origin = "the copy in " + settings.Path();
            } else if (settings.LoadedCorruptFile()) {
                return "The device settings file " + settings.Path() +
                       " is damaged and may have held this device's id (no " + file.string() + " exists)." + stop +
                       settings.Path() + " to start as a new player on this device.";
            } else {
                id = NewId();
                origin = "new";
                // The copy is written before the file: if the file then cannot be stored, the next
                // start finds the copy and keeps this id.
                WriteSettingsCopy(settings, id, log);
            }
            // Serves both the new id and one taken from the copy, so a successful start leaves the
            // identity file in place.
            if (auto failed = WriteIdentityFile(file, id); !failed.empty())
                return "The device id cannot be stored: " + failed;
            break;
    }
    // The stop message above tells players to look for this "Device id: " line, so the two texts
    // must change together.
    log.Log("Device id: " + Hex(id) + " (" + origin + ")");
    return std::unique_ptr<FileDeviceIdentifier>(new FileDeviceIdentifier(Hex(id)));
}

}  // namespace Platform
