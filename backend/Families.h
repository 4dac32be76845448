// RegisterFamilies: assembles every feature family of the backend — its operations, its cloud
// functions and its content-import steps.
//
// Adding a family (economy, …) means one call in Families.cpp. Called once by BackendHost
// before the first request.
#pragma once

namespace Backend {

struct BackendServices;
namespace Api {
class Router;
}

void RegisterFamilies(Api::Router& router, BackendServices& services);

}  // namespace Backend
