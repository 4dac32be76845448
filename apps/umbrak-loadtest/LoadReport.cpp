/*
 * Turns a finished LoadReport into the console table or a JSON document. Both forms read the same
 * raw counts and histograms and derive rates and percentiles while formatting, so nothing is
 * cached or written back to the report. One helper per form renders a single OperationReport; it
 * serves the operations and the total alike, which keeps their figures comparable.
 */
#include "apps/umbrak-loadtest/LoadReport.h"

#include <fmt/format.h>

namespace LoadTest {

namespace {

double Ms(int64_t micros) { return static_cast<double>(micros) / 1000.0; }

// Rates divide by the whole run's elapsed time, not by the time the operation was active: 3,000
// calls in 60 s give 50 per second. A non-positive elapsed time yields 0 instead of dividing by
// it. Failed calls are part of count, rate and latencies.
nlohmann::json OperationJson(const OperationReport& op, double elapsed) {
    // Starts as an object so that an operation without errors is written as {} and not as null.
    nlohmann::json errors = nlohmann::json::object();
    for (const auto& [name, count] : op.ErrorNames) errors[name] = count;
    return {
        {"count", op.Count},
        {"errors", op.Errors},
        {"error_names", errors},
        {"per_second", elapsed > 0 ? static_cast<double>(op.Count) / elapsed : 0.0},
        {"mean_ms", op.Latency.MeanMicros() / 1000.0},
        {"p50_ms", Ms(op.Latency.PercentileMicros(0.50))},
        {"p90_ms", Ms(op.Latency.PercentileMicros(0.90))},
        {"p99_ms", Ms(op.Latency.PercentileMicros(0.99))},
        {"max_ms", Ms(op.Latency.MaxMicros())},
    };
}

std::string Row(const OperationReport& op, double elapsed) {
    // Column widths must match those of the header in FormatText; only the number formats differ.
    return fmt::format("{:<26} {:>9} {:>7} {:>10.1f} {:>8.2f} {:>8.2f} {:>8.2f} {:>9.2f}\n", op.Name, op.Count,
                       op.Errors, elapsed > 0 ? static_cast<double>(op.Count) / elapsed : 0.0,
                       Ms(op.Latency.PercentileMicros(0.50)), Ms(op.Latency.PercentileMicros(0.90)),
                       Ms(op.Latency.PercentileMicros(0.99)), Ms(op.Latency.MaxMicros()));
}

}  // namespace

std::string FormatText(const LoadReport& report) {
    const LoadTestOptions& o = report.Options;
    std::string text = fmt::format("umbrak-loadtest: {} players over {} connections against {} for {:.1f} s "
                                   "({} logged in)\n",
                                   o.Players, o.Connections, o.Target, report.ElapsedSeconds, report.PlayersLoggedIn);
    text += fmt::format("{:<26} {:>9} {:>7} {:>10} {:>8} {:>8} {:>8} {:>9}\n", "operation", "count", "errors", "per s",
                        "p50 ms", "p90 ms", "p99 ms", "max ms");
    for (const OperationReport& op : report.Operations) text += Row(op, report.ElapsedSeconds);
    text += Row(report.Total, report.ElapsedSeconds);
    text += fmt::format("schedule lag: p99 {:.2f} ms, max {:.2f} ms (how late requests left against their plan)\n",
                        Ms(report.ScheduleLag.PercentileMicros(0.99)), Ms(report.ScheduleLag.MaxMicros()));
    for (const OperationReport& op : report.Operations)
        for (const auto& [name, count] : op.ErrorNames) text += fmt::format("  {} error {}: {}\n", op.Name, name, count);
    return text;
}

nlohmann::json ToJson(const LoadReport& report) {
    const LoadTestOptions& o = report.Options;
    nlohmann::json operations = nlohmann::json::object();
    // nlohmann::json sorts object keys, so operations come out alphabetically here, while the text
    // table keeps the order of the vector.
    for (const OperationReport& op : report.Operations) operations[op.Name] = OperationJson(op, report.ElapsedSeconds);
    return {
        {"target", o.Target},
        {"players", o.Players},
        {"connections", o.Connections},
        {"duration_s", report.ElapsedSeconds},
        {"players_logged_in", report.PlayersLoggedIn},
        {"save_interval_s", o.SavesBackToBack ? 0.0 : o.SaveIntervalSeconds},
        {"save_bytes", o.SaveBytes},
        {"save_keys", o.SaveKeys},
        {"operations", operations},
        {"total", OperationJson(report.Total, report.ElapsedSeconds)},
        {"schedule_lag_p99_ms", Ms(report.ScheduleLag.PercentileMicros(0.99))},
        {"schedule_lag_max_ms", Ms(report.ScheduleLag.MaxMicros())},
    };
}

}  // namespace LoadTest
