// umbrak-loadtest: simulated players against a running umbrak-server on this machine, over
// HTTP keep-alive; reports throughput, latency percentiles and errors per operation.
//   umbrak-loadtest --target http://127.0.0.1:8080 --players 1000 --duration 60 [--json out.json]
// Exit codes: 0 ran (1 with --fail-on-errors when any request failed), 2 bad options or target.
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

#include "apps/umbrak-loadtest/LoadRunner.h"

int main(int argc, char** argv) {
    // Options not given keep the defaults of LoadTestOptions, since CLI11 writes to these fields
    // only for options it finds.
    LoadTest::LoadTestOptions o;
    bool failOnErrors = false;
    CLI::App app{"umbrak-loadtest: simulated players against an umbrak-server on loopback"};
    app.add_option("--target", o.Target, "server base URL (http:// or https://, loopback only)");
    app.add_option("--title-id", o.TitleId, "title id sent with logins");
    // The lower bounds here and for connections matter: LoadRunner uses the smaller of the two as
    // its step through the players, and a step of 0 would never end.
    app.add_option("--players", o.Players, "simulated players")->check(CLI::Range(1, 20000));
    app.add_option("--duration", o.DurationSeconds, "seconds to run")->check(CLI::Range(1.0, 3600.0));
    app.add_option("--connections", o.Connections, "keep-alive connections the players share")
        ->check(CLI::Range(1, 1024));
    app.add_option("--ramp-up", o.RampUpSeconds, "seconds over which players log in")->check(CLI::Range(0.0, 3600.0));
    app.add_option("--save-interval", o.SaveIntervalSeconds, "seconds between a player's saves (0: none)")
        ->check(CLI::Range(0.0, 3600.0));
    // Overrides --save-interval, even when that is 0.
    app.add_flag("--saves-back-to-back", o.SavesBackToBack, "each player saves again as soon as a save answered");
    // At least 1, because SaveBody divides the save's bytes by it.
    app.add_option("--save-keys", o.SaveKeys, "user-data keys per save")->check(CLI::Range(1, 32));
    // Each worker holds a random pool of twice this size plus 64 bytes, so the upper limit of
    // 1,048,576 costs 2,097,216 bytes per worker.
    app.add_option("--save-bytes", o.SaveBytes, "bytes per save, over all its keys")->check(CLI::Range(16, 1 << 20));
    app.add_option("--claim-interval", o.ClaimIntervalSeconds, "seconds between device-claim renewals (0: none)")
        ->check(CLI::Range(0.0, 3600.0));
    app.add_option("--hash-interval", o.HashIntervalSeconds, "seconds between title-data hash checks (0: none)")
        ->check(CLI::Range(0.0, 3600.0));
    app.add_option("--statistic-interval", o.StatisticIntervalSeconds, "seconds between statistic updates (0: none)")
        ->check(CLI::Range(0.0, 3600.0));
    app.add_option("--statistic", o.StatisticName, "statistic the players write");
    app.add_option("--purchase-item", o.PurchaseItem, "catalog item players buy now and then (empty: no purchases)");
    app.add_option("--purchase-price", o.PurchasePrice, "its price")->check(CLI::Range(0, 2147483647));
    app.add_option("--purchase-currency", o.PurchaseCurrency, "the currency code it is paid with");
    app.add_option("--purchase-store", o.PurchaseStore, "the store it is bought from");
    // Has an effect only with --purchase-item; 0 turns purchases off as well.
    app.add_option("--purchase-interval", o.PurchaseIntervalSeconds, "seconds between a player's purchases")
        ->check(CLI::Range(0.0, 3600.0));
    app.add_option("--device-prefix", o.DevicePrefix, "device ids are 16 hex digits derived from PREFIX and n");
    app.add_option("--ca-file", o.CaFile, "https: the certificate to trust (e.g. a self-signed proxy's)");
    app.add_option("--json", o.JsonPath, "also write the report as JSON to this file");
    // Fixes each worker's random sequence, but not the whole run: its players draw from it in the
    // order their tasks run, which depends on the server's reply times.
    app.add_option("--seed", o.Seed, "random seed for pacing and payloads");
    app.add_flag("--fail-on-errors", failOnErrors, "exit 1 when any request failed");
    // CallForHelp derives from ParseError and has to be caught first; otherwise --help would exit
    // with 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Called for its message only; CLI11's own exit code is replaced by 2.
        app.exit(e);
        return 2;
    }
    // The range checks look at one option at a time. With 16 bytes and 32 keys the integer
    // division in SaveBody would give 0, and each value would be empty.
    if (o.SaveBytes < o.SaveKeys) {
        std::cerr << "umbrak-loadtest: --save-bytes must be at least --save-keys\n";
        return 2;
    }

    LoadTest::LoopbackTarget target;
    if (std::string problem = LoadTest::ParseLoopbackTarget(o.Target, target); !problem.empty()) {
        std::cerr << "umbrak-loadtest: --target " << o.Target << ": " << problem << "\n";
        return 2;
    }

    LoadTest::LoadRunner runner(o, target);
    LoadTest::LoadReport report = runner.Run();
    std::cout << LoadTest::FormatText(report);
    // The text report is already printed, so a file that cannot be opened costs only the JSON. It
    // exits with 2, whatever --fail-on-errors would have returned.
    if (!o.JsonPath.empty()) {
        std::ofstream out(o.JsonPath);
        out << LoadTest::ToJson(report).dump(2) << "\n";
        if (!out) {
            std::cerr << "umbrak-loadtest: cannot write " << o.JsonPath << "\n";
            return 2;
        }
    }
    // Total.Errors also holds cloud-function failures that arrived inside a successful reply.
    return failOnErrors && report.Total.Errors > 0 ? 1 : 0;
}
