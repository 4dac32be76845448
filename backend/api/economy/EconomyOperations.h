// The economy's operations, added to the router by RegisterEconomyFamily.
//
// Handlers have the router's one shape: read the body (RequestReader) → validate → call the
// economy services → the result's data object.
#pragma once

#include <memory>

namespace Backend::Api {
class Router;
}

namespace Backend::Economy {

struct EconomyServices;

void RegisterEconomyOperations(Api::Router& router, std::shared_ptr<EconomyServices> economy);

}  // namespace Backend::Economy
