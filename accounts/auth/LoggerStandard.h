// LoggerStandard: the ILogger the main scene's container hands out — each message becomes one
// line of the engine log.
//
// Any thread (the engine log is thread-safe).
#pragma once

#include "engine/core/ILogger.h"

namespace Accounts {

class LoggerStandard final : public Engine::ILogger {
public:
    void Write(Engine::LogLevel level, std::string_view message) override;
};

}  // namespace Accounts
