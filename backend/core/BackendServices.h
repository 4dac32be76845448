// BackendServices: the assembled core of one backend instance, handed to every operation family.
//
// Built once by BackendHost; every member is thread-safe, so handlers on any thread share it.
// A family that keeps its own services (economy) creates them in its Register function and
// owns them through the handlers it registers.
#pragma once

namespace Backend {

namespace Storage {
class Database;
}
class Clock;
struct BackendSettings;
class SessionService;
class AccountService;
class TitleDataService;
class UserDataService;
class StatisticService;
class CloudFunctionRegistry;
class ContentImporter;

struct BackendServices {
    Storage::Database& Database;
    const Clock& ServerClock;
    const BackendSettings& Settings;
    SessionService& Sessions;
    AccountService& Accounts;
    TitleDataService& TitleData;
    UserDataService& UserData;
    StatisticService& Statistics;
    CloudFunctionRegistry& CloudFunctions;
    ContentImporter& Importer;
};

}  // namespace Backend
