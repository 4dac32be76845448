// Endpoint: the backend's single entry point, (path, headers, JSON body) → (status, JSON body).
//
// The HTTP server and the game's embedded transport both call Handle; it never throws. It
// resolves the route, authenticates (session ticket — looked up once, then cached until it
// expires — or secret key), applies the rate limit, parses the body, runs the handler, and
// writes the envelope: {"code":200,"status":"OK","data":…} on success, the PlayFab error
// envelope otherwise (HTTP 200 with the logical code in the body when the request has
// X-ReportErrorAsSuccess: true).
//
// Thread-safe: any number of threads may call Handle concurrently.
#pragma once

#include <memory>

#include "backend/api/ApiRequest.h"

namespace Backend {
struct BackendServices;
}

namespace Backend::Api {

class Router;
class RateLimiter;
class SessionCache;

class Endpoint {
public:
    Endpoint(const Router& router, BackendServices& services);
    ~Endpoint();
    Endpoint(const Endpoint&) = delete;
    Endpoint& operator=(const Endpoint&) = delete;

    ApiResponse Handle(const ApiRequest& request) const noexcept;

private:
    const Router& router;
    BackendServices& services;
    std::unique_ptr<RateLimiter> rateLimiter;
    std::unique_ptr<SessionCache> sessionCache;  // live sessions already checked, by ticket hash
};

}  // namespace Backend::Api
