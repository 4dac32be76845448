/*
 * Assembles the identifier from the stored parts on each call, without caching the text. The parts
 * are drawn when one is missing, written to the settings and read back from there for formatting.
 */
#include "platform/SettingsDeviceIdentifier.h"

#include <cstdint>
#include <cstdio>
#include <random>

#include "engine/core/EngineLog.h"
#include "engine/core/IDeviceSettings.h"

namespace Platform {

namespace {

std::string Key(int part) { return std::string(SettingsDeviceIdentifier::KeyPrefix) + std::to_string(part); }

}  // namespace

SettingsDeviceIdentifier::SettingsDeviceIdentifier(Engine::IDeviceSettings& settings, std::string overrideId)
    : settings(settings), overrideId(std::move(overrideId)) {}

std::string SettingsDeviceIdentifier::DeviceId() {
    if (!overrideId.empty()) return overrideId;
    bool complete = true;
    for (int part = 0; part < 4; ++part) complete = complete && settings.HasKey(Key(part));
    if (!complete) {
        std::random_device entropy;
        // One missing key has all four parts redrawn, not just the gap.
        for (int part = 0; part < 4; ++part) {
            uint32_t bits = entropy();
            if (auto failed = settings.SetInt(Key(part), static_cast<int>(bits)))
                Engine::EngineLog::Warning("device id not stored: " + failed->message);
        }
    }
    std::string id;
    for (int part = 0; part < 4; ++part) {
        char hex[9];
        // The cast back to unsigned undoes the one made on storing: a stored -1 prints as
        // ffffffff, and 42 is padded to 0000002a.
        std::snprintf(hex, sizeof hex, "%08x", static_cast<uint32_t>(settings.GetInt(Key(part))));
        id += hex;
    }
    return id;
}

}  // namespace Platform
