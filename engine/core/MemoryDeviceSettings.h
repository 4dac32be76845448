// MemoryDeviceSettings: device settings that live only as long as the object (tests, and the
// default before a driver installs the persistent store). Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/IDeviceSettings.h"

namespace Engine {

class MemoryDeviceSettings : public IDeviceSettings {
public:
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    bool HasKey(std::string_view key) const override;
    std::optional<SettingsError> SetInt(std::string_view key, int value) override;
    std::optional<SettingsError> DeleteKey(std::string_view key) override;

    const std::map<std::string, int, std::less<>>& Values() const { return values; }

protected:
    std::map<std::string, int, std::less<>> values;
};

}  // namespace Engine
