// LoadTestOptions: what umbrak-loadtest simulates — how many players, for how long, over how
// many keep-alive connections, and each player's pacing.
//
// Filled from the command line; plain value. Periodic actions with an interval of 0 are off.
#pragma once

#include <cstdint>
#include <string>

namespace LoadTest {

struct LoadTestOptions {
    std::string Target = "http://127.0.0.1:8080";
    std::string TitleId = "UMBRAK";
    int Players = 100;
    double DurationSeconds = 60;
    // Players are spread over this many keep-alive connections (as a reverse proxy would).
    int Connections = 32;
    // Logins are spread evenly over this span.
    double RampUpSeconds = 10;

    // A save: SaveKeys user-data keys holding SaveBytes in total.
    double SaveIntervalSeconds = 5;
    bool SavesBackToBack = false;  // saturate: each player saves again as soon as the last save answered
    int SaveKeys = 5;
    int SaveBytes = 20 * 1024;

    double ClaimIntervalSeconds = 30;      // "UpdateCurrentDeviceId"
    double HashIntervalSeconds = 60;       // "GetCurrentTitleDataHash"
    double StatisticIntervalSeconds = 30;  // UpdatePlayerStatistics
    std::string StatisticName = "score";

    // Purchases only when an item is named (the economy must be imported).
    std::string PurchaseItem;
    int PurchasePrice = 0;
    std::string PurchaseCurrency = "GO";
    std::string PurchaseStore = "MainStore";
    double PurchaseIntervalSeconds = 120;

    std::string DevicePrefix = "loadtest";  // players' device ids derive from it: runs with the same prefix reuse accounts
    std::string JsonPath;       // also write the report as JSON here
    std::string CaFile;         // https: trust this certificate (e.g. nginx's self-signed one)
    uint64_t Seed = 1;
};

}  // namespace LoadTest
