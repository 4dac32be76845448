/*
 * Sends engine log lines to one process-wide destination: the logger held in an atomic pointer, or
 * a spdlog logger built on first use while that pointer is null. The acquire load in Write pairs
 * with the exchange in Redirect, so a writer that sees a new logger also sees it fully
 * constructed. The pointer owns nothing, so a redirected logger must outlive its use here.
 */
#include "engine/core/EngineLog.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <memory>

namespace Engine {
namespace {

class SpdlogLogger final : public ILogger {
public:
    SpdlogLogger() {
        // spdlog's registry is global and creating a second logger under a registered name throws,
        // so an existing one is reused.
        logger = spdlog::get("umbrak");
        if (!logger) logger = spdlog::stderr_color_mt("umbrak");
        logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    }
    void Write(LogLevel level, std::string_view message) override {
        switch (level) {
            case LogLevel::Info:
                logger->info("{}", message);
                break;
            case LogLevel::Warning:
                logger->warn("{}", message);
                break;
            case LogLevel::Error:
                logger->error("{}", message);
                break;
        }
    }

private:
    std::shared_ptr<spdlog::logger> logger;
};

std::atomic<ILogger*> redirected{nullptr};

}  // namespace

ILogger& EngineLog::Default() {
    static SpdlogLogger logger;
    return logger;
}

void EngineLog::Write(LogLevel level, std::string_view message) {
    ILogger* target = redirected.load(std::memory_order_acquire);
    (target != nullptr ? *target : Default()).Write(level, message);
}

ILogger* EngineLog::Redirect(ILogger* logger) {
    ILogger* previous = redirected.exchange(logger, std::memory_order_acq_rel);
    return previous != nullptr ? previous : &Default();
}

}  // namespace Engine
