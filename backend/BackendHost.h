// BackendHost: one assembled backend — database, settings, clock, core services, every family's
// operations and cloud functions, and the entry point.
//
// umbrak-server builds one per process; the game builds one for its embedded backend. Open and
// the destructor run on one thread; between them Endpoint().Handle may be called from any
// number of threads. The host outlives every request it serves.
#pragma once

#include <memory>
#include <string>

#include "backend/core/BackendSettings.h"
#include "backend/core/Result.h"

namespace Backend {

namespace Storage {
class Database;
}
namespace Api {
class Endpoint;
class Router;
}  // namespace Api
class Clock;
class IdentityVerifier;
struct BackendServices;
class ContentImporter;

struct BackendHostOptions {
    BackendSettings Settings;
    // nullptr: the wall clock. Otherwise must outlive the host.
    const Clock* ClockOverride = nullptr;
    // nullptr: the development verifier with Settings.DevelopmentIdentityKey.
    std::shared_ptr<IdentityVerifier> Verifier;
    // Apply pending migrations on open (embedded mode); otherwise pending migrations are an error.
    bool MigrateOnOpen = false;
};

class BackendHost {
public:
    // Opens the database at `databaseUrl` ("sqlite:PATH" or "postgresql://…").
    static Result<std::unique_ptr<BackendHost>> Open(std::string_view databaseUrl, BackendHostOptions options);
    // Takes an already opened database (tests that run against several storage kinds).
    static Result<std::unique_ptr<BackendHost>> Create(std::unique_ptr<Storage::Database> database,
                                                       BackendHostOptions options);
    ~BackendHost();
    BackendHost(const BackendHost&) = delete;
    BackendHost& operator=(const BackendHost&) = delete;

    Api::Endpoint& Endpoint();
    const Api::Router& Router() const;
    BackendServices& Services();
    const BackendSettings& Settings() const;
    Storage::Database& Database();

    struct Parts;

private:
    explicit BackendHost(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts;
};

}  // namespace Backend
