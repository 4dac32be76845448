// umbrak-server: the self-hosted backend (serve), its content loader (import) and schema
// upgrades (migrate), and development keys for a self-hosted test setup (dev-keys). See
// docs/backend.md.
#include <CLI/CLI.hpp>

#include <iostream>

#include "apps/umbrak-server/ServerCommands.h"

// Declares the four subcommands, parses once, then runs the chosen one and returns its exit code.
// Options are bound to the local structs by reference, so an option that is not given keeps the
// default from its struct.
int main(int argc, char** argv) {
    CLI::App app{"umbrak-server: the Umbrak backend (PlayFab Client wire format)"};
    // Exactly one subcommand must be given; the unconditional Migrate at the end depends on this.
    app.require_subcommand(1);

    UmbrakServer::ServeOptions serve;
    CLI::App* serveCommand = app.add_subcommand("serve", "Serve the HTTP API");
    serveCommand->add_option("--db", serve.Database, "sqlite:PATH or postgresql://…")->required();
    serveCommand->add_option("--listen", serve.Listen, "HOST:PORT to listen on (port 0: any free port)");
    serveCommand->add_option("--title-id", serve.TitleId, "title id the clients use");
    serveCommand->add_option("--threads", serve.Threads, "HTTP worker threads (one per open connection)");
    serveCommand->add_option("--lease-seconds", serve.LeaseSeconds, "device lease length");
    serveCommand->add_option("--rate-limit", serve.RateLimitPerMinute, "requests per player per minute (0: off)");
    serveCommand->add_option("--max-body-bytes", serve.MaxBodyBytes, "largest request body");
    // The leading "!" makes the flag store false, so giving --no-access-log turns AccessLog from
    // its default true to false.
    serveCommand->add_flag("!--no-access-log", serve.AccessLog, "do not log every request");
    serveCommand->add_option("--web", serve.WebDir, "also serve this folder over GET (the browser build: build/web)");

    UmbrakServer::ImportOptions import;
    CLI::App* importCommand = app.add_subcommand("import", "Load a content folder into the database");
    importCommand->add_option("--db", import.Database, "sqlite:PATH or postgresql://…")->required();
    importCommand->add_option("--content", import.ContentDir, "content folder (docs/content.md)")->required();
    importCommand->add_option("--schedule-start", import.ScheduleStart, "yyyyMMddHHmm or now: shift schedule dates");
    importCommand->add_option("--title-id", import.TitleId, "title id");

    std::string migrateDatabase;
    CLI::App* migrateCommand = app.add_subcommand("migrate", "Apply pending schema migrations");
    migrateCommand->add_option("--db", migrateDatabase, "sqlite:PATH or postgresql://…")->required();

    CLI::App* devKeysCommand =
        app.add_subcommand("dev-keys", "Print new development keys (sign-in tokens, store receipts) as NAME=value lines");

    try {
        // CLI11 reports both help requests and errors by throwing. CallForHelp derives from
        // ParseError, so its handler has to come first; otherwise --help would end with code 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Called for the message it prints. CLI11's own error number is dropped in favour of 2,
        // the code for bad arguments.
        app.exit(e);
        return 2;
    }
    // A subcommand converts to true when it was the one parsed.
    if (*serveCommand) return UmbrakServer::Serve(serve);
    if (*importCommand) return UmbrakServer::Import(import);
    if (*devKeysCommand) return UmbrakServer::DevKeys();
    return UmbrakServer::Migrate(migrateDatabase);
}
