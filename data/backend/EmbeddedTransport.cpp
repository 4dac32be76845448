/*
 * Runs backend requests as direct calls into a host object held by the transport. Send first makes
 * sure the host is open, then copies operation, headers and body into the host's own request type
 * and moves the answer back. Open prepares the data directory, the database and, if needed, the
 * content, and stores the host as its last step. An empty string from Open means success, and any
 * other text becomes the failure message of the request.
 */
#include "data/backend/EmbeddedTransport.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "backend/BackendHost.h"
#include "backend/api/Endpoint.h"
#include "backend/core/BackendServices.h"
#include "backend/core/Clock.h"
#include "backend/core/ContentImporter.h"
#include "engine/core/EngineLog.h"

namespace InGameData {

EmbeddedTransport::EmbeddedTransport(EmbeddedBackendOptions options) : options(std::move(options)) {}

// Defined here because the header only forward-declares BackendHost, and the unique_ptr needs the
// complete type to delete it.
EmbeddedTransport::~EmbeddedTransport() = default;

std::string EmbeddedTransport::Open() {
    if (host) return {};
    std::error_code ec;
    std::filesystem::create_directories(options.DataDir, ec);
    if (ec) return "cannot create the data directory " + options.DataDir.string() + ": " + ec.message();

    Backend::BackendHostOptions hostOptions;
    hostOptions.Settings = options.Settings;
    hostOptions.ClockOverride = options.ClockOverride;
    hostOptions.MigrateOnOpen = true;
    auto opened = Backend::BackendHost::Open("sqlite:" + (options.DataDir / DatabaseFile).string(), hostOptions);
    if (!opened) return "cannot open the embedded backend: " + opened.Error().Message;
    // Kept in a local until the import has succeeded. An early return destroys it and leaves host
    // null, so the next call starts again from the top.
    std::unique_ptr<Backend::BackendHost> candidate = std::move(opened).Value();

    std::filesystem::path marker = options.DataDir / ImportMarkerFile;
    // With an error code passed, exists returns false on an error instead of throwing, so an
    // unreadable marker counts as missing.
    if (!std::filesystem::exists(marker, ec)) {
        Utility::DateTime now = options.ClockOverride ? options.ClockOverride->Now() : Utility::DateTime::UtcNow();
        // Rounds down to the full minute by removing the remainder: 12:34:56 becomes 12:34:00.
        Utility::DateTime start(now.Ticks() - now.Ticks() % Utility::TimeSpan::TicksPerMinute);
        Backend::ImportOptions importOptions{options.ContentDir, start};
        std::vector<std::string> log;
        Backend::Status imported =
            candidate->Services().Importer.Import(importOptions, candidate->Services(), log);
        // Written before the result is checked, so the steps of a failed import reach the log too.
        for (const std::string& line : log) Engine::EngineLog::Info("embedded backend: " + line);
        if (!imported) return "cannot import " + options.ContentDir.string() + ": " + imported.Error().Message;
        std::ofstream(marker) << "imported " << options.ContentDir.string() << "\n";
        Engine::EngineLog::Info("embedded backend: content imported from " + options.ContentDir.string());
    }
    host = std::move(candidate);
    return {};
}

TransportReply EmbeddedTransport::Send(const TransportRequest& request) {
    TransportReply reply;
    if (std::string failure = Open(); !failure.empty()) {
        reply.FailureMessage = failure;
        return reply;
    }
    std::string path = "/" + request.Operation;
    Backend::Api::ApiRequest apiRequest;
    apiRequest.Path = path;
    apiRequest.Body = request.Body;
    apiRequest.ClientAddress = "embedded";
    for (const auto& [name, value] : request.Headers) apiRequest.Headers.emplace_back(name, value);
    Backend::Api::ApiResponse response = host->Endpoint().Handle(apiRequest);
    // Delivered means that the host answered; an error status from the endpoint is delivered as
    // well.
    reply.Delivered = true;
    reply.HttpStatus = response.HttpStatus;
    reply.Body = std::move(response.Body);
    return reply;
}

}  // namespace InGameData
