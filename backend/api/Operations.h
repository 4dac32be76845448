// The operation families this layer provides, each adding its routes to the router.
//
// Called once while the backend is assembled (BackendHost); see Router for the handler shape.
#pragma once

namespace Backend {
struct BackendServices;
}

namespace Backend::Api {

class Router;

// Logins, registration, links, account info, profile, display name.
void RegisterAccountOperations(Router& router, BackendServices& services);
// GetTime, title data, user data (Client, and the Admin/Server data calls).
void RegisterDataOperations(Router& router, BackendServices& services);
// Player statistics, leaderboards, statistic definitions.
void RegisterStatisticOperations(Router& router, BackendServices& services);
// ExecuteCloudScript (Client and Server), over the CloudFunctionRegistry.
void RegisterCloudScriptOperations(Router& router, BackendServices& services);

}  // namespace Backend::Api
