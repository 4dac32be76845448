// LoadReport: what a load-test run measured — per operation and in total: count, errors by
// name, throughput and latency percentiles — with its text table and JSON forms.
//
// Built once by LoadRunner after the run; plain value.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/umbrak-loadtest/LatencyHistogram.h"
#include "apps/umbrak-loadtest/LoadTestOptions.h"

namespace LoadTest {

struct OperationReport {
    std::string Name;
    int64_t Count = 0;
    int64_t Errors = 0;
    std::map<std::string, int64_t> ErrorNames;
    LatencyHistogram Latency;
};

struct LoadReport {
    LoadTestOptions Options;
    double ElapsedSeconds = 0;
    int PlayersLoggedIn = 0;
    std::vector<OperationReport> Operations;  // only those that ran
    OperationReport Total;
    LatencyHistogram ScheduleLag;             // how late requests left against their plan
};

std::string FormatText(const LoadReport& report);
nlohmann::json ToJson(const LoadReport& report);

}  // namespace LoadTest
