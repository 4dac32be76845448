// FileDeviceSettings: device settings kept in one small text file.
//
// The file is read once, when the object is made; a missing file means no settings yet, and a
// file that does not parse gives the defaults with a warning in the engine log (the next write
// replaces it). Every write rewrites the whole file atomically - a temporary file beside it is
// written, flushed to disk and renamed over it - so a crash leaves either the old or the new
// file, never a torn one. Main thread only.
//
// Format: a first line "umbrak-device-settings 1", then one "key<TAB>value" line per setting,
// each ending in a line break.
#pragma once

#include <string>

#include "engine/core/MemoryDeviceSettings.h"

namespace Engine {

class FileDeviceSettings : public MemoryDeviceSettings {
public:
    static constexpr const char* Header = "umbrak-device-settings 1";

    explicit FileDeviceSettings(std::string path);

    std::optional<SettingsError> SetInt(std::string_view key, int value) override;
    std::optional<SettingsError> DeleteKey(std::string_view key) override;

    const std::string& Path() const { return path; }
    // True when the file existed but did not parse (the defaults are in use).
    bool LoadedCorruptFile() const { return corrupt; }

private:
    void Load();
    std::optional<SettingsError> Save();

    std::string path;
    bool corrupt = false;
};

}  // namespace Engine
