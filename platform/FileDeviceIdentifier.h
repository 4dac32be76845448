// FileDeviceIdentifier: the identifier this device logs in with — a random 128-bit id shown as
// 32 lower-case hex digits, kept in a small file of its own in the data directory ("device-id":
// a header line and the id), so a damaged settings file can never take the player's account
// away from the device. The device settings keep a copy as four ints "DeviceId0" … "DeviceId3"
// (where older installs kept the only one).
//
// Open decides, once per start, which id this device has:
//   - the file holds an id: that one (a differing or missing settings copy is rewritten);
//   - no file, the settings hold a complete copy (an older install, or the file was removed
//     while the settings were kept): the copy, moved into the file;
//   - the file is damaged but the settings copy is complete: the copy, the file rewritten, with
//     a warning naming the file;
//   - no file and no copy in readable settings: a new id, written to the file and the copy;
//   - the file is damaged and there is no copy, or there is no file and the settings file is
//     damaged (the id may be inside it): an error naming the file. The game stops rather than
//     make a new player; the user passes --device-id (the id is logged at every start, "Device
//     id: …") or removes the named file to start as a new player on this device.
//   - a new or moved id that cannot be written: an error (an id that is not kept would change at
//     the next start).
// Main thread only; the settings store must outlive this object.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include "platform/IDeviceIdentifier.h"

namespace Engine {
class FileDeviceSettings;
class ILogger;
}  // namespace Engine

namespace Platform {

class FileDeviceIdentifier final : public IDeviceIdentifier {
public:
    static constexpr const char* FileName = "device-id";
    static constexpr const char* Header = "umbrak-device-id 1";
    static constexpr const char* SettingsKeyPrefix = "DeviceId";

    // The identifier kept at `file`, with its copy in `settings`; an error text naming the file
    // when the device's id cannot be known without a guess.
    static std::variant<std::unique_ptr<FileDeviceIdentifier>, std::string> Open(const std::filesystem::path& file,
                                                                                 Engine::FileDeviceSettings& settings,
                                                                                 Engine::ILogger& log);

    std::string DeviceId() override { return id; }

private:
    explicit FileDeviceIdentifier(std::string id) : id(std::move(id)) {}

    std::string id;
};

}  // namespace Platform
