// Router: the table of operations — (family, name) → who may call it and its handler.
//
// Every operation family adds its handlers through its own Register…Operations(Router&,
// BackendServices&) function while the backend is assembled; afterwards the router is only
// read, from any number of threads.
//
// Handlers all have one shape: parse the body (RequestReader) → validate → call the core →
// return the Result's data object. They never build envelopes or map errors themselves: a
// returned CoreError is mapped once, by the entry point, through ErrorTable.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/api/ApiRequest.h"
#include "backend/core/Result.h"
#include "backend/storage/SessionStore.h"

namespace Backend::Api {

enum class ApiFamily { Client, Admin, Server };

enum class AuthRequirement {
    None,       // logins, registration, recovery mail
    Player,     // X-Authorization: a live session ticket
    SecretKey,  // X-SecretKey: the title's secret
};

struct OperationContext {
    const nlohmann::json& Body;   // always an object (null members already mean "absent")
    const ApiRequest& Request;
    std::string PlayFabId;        // the caller for Player operations; empty otherwise
    std::string SessionTicketHash;  // hash of the caller's ticket, for Player operations
    Storage::SessionRecord Session;  // the caller's session, for Player operations
};

using OperationHandler = std::function<Result<nlohmann::json>(OperationContext& context)>;

struct Route {
    ApiFamily Family = ApiFamily::Client;
    std::string Operation;
    AuthRequirement Auth = AuthRequirement::Player;
    OperationHandler Handler;
};

class Router {
public:
    // Precondition: (family, operation) not added before.
    void Add(ApiFamily family, std::string operation, AuthRequirement auth, OperationHandler handler);
    // nullptr when there is no such operation. Names are case-sensitive, as PlayFab's.
    const Route* Find(ApiFamily family, std::string_view operation) const;
    std::vector<const Route*> Routes() const;

private:
    std::map<std::pair<ApiFamily, std::string>, Route, std::less<>> routes;
};

std::string_view ToString(ApiFamily family);

}  // namespace Backend::Api
