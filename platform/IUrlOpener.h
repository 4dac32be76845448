// IUrlOpener: opens a web address outside the game (store page, privacy policy).
//
// Main thread only. LoggingUrlOpener is the desktop/headless one (it logs "Open URL: <url>");
// RecordingUrlOpener is the fake.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ILogger.h"

namespace Platform {

class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    virtual void OpenUrl(const std::string& url) = 0;
};

class LoggingUrlOpener final : public IUrlOpener {
public:
    explicit LoggingUrlOpener(Engine::ILogger& logger) : logger(logger) {}
    void OpenUrl(const std::string& url) override { logger.Log("Open URL: {}", url); }

private:
    Engine::ILogger& logger;
};

class RecordingUrlOpener final : public IUrlOpener {
public:
    void OpenUrl(const std::string& url) override { opened.push_back(url); }
    const std::vector<std::string>& Opened() const { return opened; }

private:
    std::vector<std::string> opened;
};

}  // namespace Platform
