/*
 * Builds a backend in one pass and hands it out ready to serve, or returns an error and no host.
 * Open turns a URL into a database and passes it to Create, which settles the schema before any
 * service is constructed on top of it. The constructor of Parts then wires the services together,
 * registers the operations and makes the endpoint last. The accessors return references into
 * Parts, so these hold only while the host lives.
 */
#include "backend/BackendHost.h"

#include "backend/Families.h"
#include "backend/api/Endpoint.h"
#include "backend/api/Router.h"
#include "backend/core/AccountService.h"
#include "backend/core/BackendServices.h"
#include "backend/core/Clock.h"
#include "backend/core/CloudFunctionRegistry.h"
#include "backend/core/ContentImporter.h"
#include "backend/core/DevelopmentIdentityVerifier.h"
#include "backend/core/InTransaction.h"
#include "backend/core/SessionService.h"
#include "backend/core/StatisticService.h"
#include "backend/core/TitleDataService.h"
#include "backend/core/UserDataService.h"
#include "backend/storage/Database.h"
#include "backend/storage/OpenDatabase.h"

namespace Backend {

// Declaration order is construction order: each part only refers to parts above it.
struct BackendHost::Parts {
    BackendSettings Settings;
    SystemClock WallClock;
    // Points at the caller's clock or at WallClock in this same object, so a Parts must stay at
    // one address; it is built on the heap and only the pointer to it moves.
    const Clock* TheClock;
    std::unique_ptr<Storage::Database> Database;
    std::shared_ptr<IdentityVerifier> Verifier;
    SessionService Sessions;
    AccountService Accounts;
    TitleDataService TitleData;
    UserDataService UserData;
    StatisticService Statistics;
    CloudFunctionRegistry CloudFunctions;
    ContentImporter Importer;
    BackendServices Services;
    Api::Router Router;
    std::unique_ptr<Api::Endpoint> Endpoint;

    // The initializers read the member Settings, because options.Settings has already been moved
    // from when they run.
    Parts(BackendHostOptions options, std::unique_ptr<Storage::Database> database)
        : Settings(std::move(options.Settings)),
          TheClock(options.ClockOverride ? options.ClockOverride : &WallClock),
          Database(std::move(database)),
          Verifier(options.Verifier ? std::move(options.Verifier)
                                    : std::make_shared<DevelopmentIdentityVerifier>(Settings.DevelopmentIdentityKey,
                                                                                    *TheClock)),
          Sessions(*Database, *TheClock, Settings),
          Accounts(*Database, *TheClock, Settings, Sessions, *Verifier),
          TitleData(*Database),
          UserData(*Database, *TheClock, Settings),
          Statistics(*Database, *TheClock, Settings),
          Services{*Database, *TheClock, Settings, Sessions, Accounts, TitleData,
                   UserData, Statistics, CloudFunctions, Importer} {
        // Services already refers to the cloud function registry and the importer, which are still
        // empty here; this call fills them and the router. The endpoint follows, so it never sees
        // a router without operations.
        RegisterFamilies(Router, Services);
        Endpoint = std::make_unique<Api::Endpoint>(Router, Services);
    }
};

BackendHost::BackendHost(std::unique_ptr<Parts> parts) : parts(std::move(parts)) {}
// Defined here because destroying the unique_ptr needs the complete Parts, which the header only
// declares.
BackendHost::~BackendHost() = default;

Result<std::unique_ptr<BackendHost>> BackendHost::Open(std::string_view databaseUrl, BackendHostOptions options) {
    std::unique_ptr<Storage::Database> database;
    Storage::StorageStatus opened = Storage::OpenDatabase(databaseUrl, database);
    if (!opened.Ok()) return CoreError(ErrorKind::ServiceUnavailable, opened.Message());
    return Create(std::move(database), std::move(options));
}

Result<std::unique_ptr<BackendHost>> BackendHost::Create(std::unique_ptr<Storage::Database> database,
                                                         BackendHostOptions options) {
    if (!database) return CoreError(ErrorKind::InternalServerError, "no database");
    if (options.MigrateOnOpen) {
        // Migrating comes before the services exist, so none of them meets an old schema.
        Storage::StorageStatus migrated = database->Migrate();
        if (!migrated.Ok()) return CoreError(ErrorKind::ServiceUnavailable, migrated.Message());
    } else {
        std::vector<Storage::MigrationInfo> pending;
        Storage::StorageStatus checked = database->PendingMigrations(pending);
        if (!checked.Ok()) return CoreError(ErrorKind::ServiceUnavailable, checked.Message());
        // Without MigrateOnOpen the schema is only inspected, not changed. With versions 7 and 8
        // pending, the message counts 2 migrations and names 7, the front of the list.
        if (!pending.empty())
            return CoreError(ErrorKind::ServiceUnavailable,
                             database->Describe() + " needs " + std::to_string(pending.size()) +
                                 " schema migration(s), starting with " + std::to_string(pending.front().Version) +
                                 " (" + pending.front().Name + "): run `umbrak-server migrate`");
    }
    // The constructor is private, so make_unique cannot reach it and the host is made with new.
    return std::unique_ptr<BackendHost>(new BackendHost(std::make_unique<Parts>(std::move(options), std::move(database))));
}

Api::Endpoint& BackendHost::Endpoint() { return *parts->Endpoint; }
const Api::Router& BackendHost::Router() const { return parts->Router; }
BackendServices& BackendHost::Services() { return parts->Services; }
const BackendSettings& BackendHost::Settings() const { return parts->Settings; }
Storage::Database& BackendHost::Database() { return *parts->Database; }

}  // namespace Backend
