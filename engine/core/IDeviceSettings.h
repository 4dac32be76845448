// IDeviceSettings: persistent integer settings kept on the device, outside the player data
// ("HasAcceptedTerms", "FTUE Completed", ...).
//
// Reads never fail: an absent key gives the caller's default. A write that cannot be stored is
// reported and the value still holds in memory for the rest of the run. Keys are non-empty and
// contain no tab or line break. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

struct SettingsError {
    enum class Kind { InvalidKey, WriteFailed };
    Kind kind;
    std::string message;
};

class IDeviceSettings {
public:
    virtual ~IDeviceSettings() = default;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::optional<SettingsError> SetInt(std::string_view key, int value) = 0;
    virtual std::optional<SettingsError> DeleteKey(std::string_view key) = 0;

    static bool IsValidKey(std::string_view key) {
        return !key.empty() && key.find_first_of("\t\r\n") == std::string_view::npos;
    }
};

}  // namespace Engine
