// SettingsDeviceIdentifier: a random 128-bit identifier made on first use and kept in the device
// settings, so it survives restarts (desktop stand-in for the phone's device id).
//
// Device settings hold integers only, so the id is kept as four 32-bit parts under the keys
// "DeviceId0" … "DeviceId3" and shown as 32 lower-case hex digits. A non-empty override (the
// --device-id option) is used as given and nothing is stored. Main thread only; the settings
// store must outlive this object.
#pragma once

#include <string>

#include "platform/IDeviceIdentifier.h"

namespace Engine {
class IDeviceSettings;
}

namespace Platform {

class SettingsDeviceIdentifier final : public IDeviceIdentifier {
public:
    static constexpr const char* KeyPrefix = "DeviceId";

    explicit SettingsDeviceIdentifier(Engine::IDeviceSettings& settings, std::string overrideId = {});
    std::string DeviceId() override;

private:
    Engine::IDeviceSettings& settings;
    std::string overrideId;
};

}  // namespace Platform
