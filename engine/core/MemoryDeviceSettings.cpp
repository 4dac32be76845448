/*
 * Keeps integer settings in an ordered map whose transparent comparator lets lookups take a
 * string_view without building a string.
 */
#include "engine/core/MemoryDeviceSettings.h"

namespace Engine {

int MemoryDeviceSettings::GetInt(std::string_view key, int defaultValue) const {
    auto it = values.find(key);
    return it != values.end() ? it->second : defaultValue;
}

bool MemoryDeviceSettings::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

std::optional<SettingsError> MemoryDeviceSettings::SetInt(std::string_view key, int value) {
    if (!IsValidKey(key))
        return SettingsError{SettingsError::Kind::InvalidKey, "Invalid settings key '" + std::string(key) + "'"};
    // Reached only with a valid key; an existing value is overwritten.
    values.insert_or_assign(std::string(key), value);
    return std::nullopt;
}

// Deleting an absent key counts as success, and no path here returns an error.
std::optional<SettingsError> MemoryDeviceSettings::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    if (it != values.end()) values.erase(it);
    return std::nullopt;
}

}  // namespace Engine
