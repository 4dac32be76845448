// EmbeddedTransport: the backend inside the game process — umbrak_backend on a SQLite file under
// the data directory, called through its entry point with no network in between.
//
// The backend is opened by the first request, on the client's worker thread, so a slow first
// run (migrations, the content import) never holds up a frame. On first run (no import marker
// in the data directory) the content folder is imported with its schedule starting then, by
// the backend's own import steps; the marker is written only after a complete import, so an
// interrupted one is redone next time. If the backend cannot be opened, each request fails as
// undelivered and the next one tries again. Worker thread only (IBackendTransport).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "backend/core/BackendSettings.h"
#include "data/backend/IBackendTransport.h"

namespace Backend {
class BackendHost;
class Clock;
}  // namespace Backend

namespace InGameData {

struct EmbeddedBackendOptions {
    std::filesystem::path DataDir;                 // created when missing
    std::filesystem::path ContentDir = "content";  // imported on first run
    Backend::BackendSettings Settings;
    const Backend::Clock* ClockOverride = nullptr;  // nullptr: the wall clock; else outlives this
};

class EmbeddedTransport final : public IBackendTransport {
public:
    static constexpr const char* DatabaseFile = "umbrak.db";
    static constexpr const char* ImportMarkerFile = "content-imported";

    explicit EmbeddedTransport(EmbeddedBackendOptions options);
    ~EmbeddedTransport() override;

    TransportReply Send(const TransportRequest& request) override;

    // Opens the backend now (tests, tools); the error text when it cannot be opened.
    std::string Open();

private:
    EmbeddedBackendOptions options;
    std::unique_ptr<Backend::BackendHost> host;
};

}  // namespace InGameData
