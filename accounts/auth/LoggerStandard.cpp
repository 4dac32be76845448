/*
 * Passes each message and its level unchanged to the engine log.
 */
#include "accounts/auth/LoggerStandard.h"

#include "engine/core/EngineLog.h"

namespace Accounts {

void LoggerStandard::Write(Engine::LogLevel level, std::string_view message) {
    Engine::EngineLog::Write(level, message);
}

}  // namespace Accounts
