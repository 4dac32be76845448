// WireTime: reads the backend's ISO-8601 UTC instants ("2025-01-31T08:15:00.000Z") into
// Utility::DateTime, e.g. GetTime's server time.
//
// Pure function, any thread.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/DateTime.h"

namespace InGameData {

// "YYYY-MM-DDThh:mm:ss" with an optional fraction (milliseconds kept) and an optional "Z";
// nullopt for anything else.
std::optional<Utility::DateTime> ParseWireTime(std::string_view text);

}  // namespace InGameData
