// The wire form of instants: ISO-8601 UTC with milliseconds, "2025-01-31T08:15:00.000Z".
//
// The C++ SDK parses only up to the seconds, so every time we send has this exact shape.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"

namespace Backend::Api {

std::string FormatWireTime(Utility::DateTime time);
// Accepts "YYYY-MM-DDThh:mm:ss" with an optional fraction and an optional "Z".
std::optional<Utility::DateTime> ParseWireTime(std::string_view text);

}  // namespace Backend::Api
