// IDeviceIdentifier: the identifier this device logs in with (the device login's AndroidDeviceId).
//
// Main thread only. The identifier is stable for the device: the same text on every call and
// after a restart. FixedDeviceIdentifier is the fake (and what --device-id gives).
#pragma once

#include <string>

namespace Platform {

class IDeviceIdentifier {
public:
    virtual ~IDeviceIdentifier() = default;
    virtual std::string DeviceId() = 0;
};

class FixedDeviceIdentifier final : public IDeviceIdentifier {
public:
    explicit FixedDeviceIdentifier(std::string id) : id(std::move(id)) {}
    std::string DeviceId() override { return id; }

private:
    std::string id;
};

}  // namespace Platform
