/*
 * Takes a request through a fixed sequence in which the first step to fail writes the reply:
 * route, body size, credentials, rate limit, JSON parsing, handler. The response object travels
 * through these steps and picks up the operation and player id as they become known, so error
 * replies carry them to the access log as well. Expected failures arrive as Result values and go
 * through the error table; exceptions end in a general 500. Calls share only the session cache,
 * the rate limiter and the services behind the references.
 */
#include "backend/api/Endpoint.h"

#include <spdlog/spdlog.h>

#include <exception>

#include "backend/api/ErrorTable.h"
#include "backend/api/JsonReader.h"
#include "backend/api/RateLimiter.h"
#include "backend/api/Router.h"
#include "backend/api/SessionCache.h"
#include "backend/core/BackendServices.h"
#include "backend/core/BackendSettings.h"
#include "backend/core/Clock.h"
#include "backend/core/Crypto.h"
#include "backend/core/SessionService.h"

namespace Backend::Api {

namespace {

// Deeper request bodies are refused: no operation needs them and they only cost memory.
constexpr int MaxJsonDepth = 64;

// Setting bit 0x20 lowers an ASCII letter: 'T' is 0x54 and becomes 0x74, 't'. "TRUE" and "True"
// therefore match, while "1" or "true " with a trailing space do not.
bool IsTrue(std::optional<std::string_view> value) {
    return value && value->size() == 4 && (((*value)[0] | 0x20) == 't') && (((*value)[1] | 0x20) == 'r') &&
           (((*value)[2] | 0x20) == 'u') && (((*value)[3] | 0x20) == 'e');
}

// The match is case-sensitive: "client" gives nullopt, which Handle answers with
// InvalidAPIEndpoint.
std::optional<ApiFamily> ParseFamily(std::string_view name) {
    if (name == "Client") return ApiFamily::Client;
    if (name == "Admin") return ApiFamily::Admin;
    if (name == "Server") return ApiFamily::Server;
    return std::nullopt;
}

// Takes the response by value to keep the log fields already filled in. reportAsSuccess changes
// the HTTP status alone: a rate-limited call is then sent as HTTP 200 while the body's code stays
// 429.
ApiResponse ErrorResponse(const CoreError& error, bool reportAsSuccess, ApiResponse response) {
    const WireError& wire = ToWireError(error.Kind);
    nlohmann::json body = {{"code", wire.HttpStatus},
                           {"status", wire.StatusText},
                           {"error", wire.Name},
                           {"errorCode", wire.Code},
                           {"errorMessage", error.Message.empty() ? std::string(wire.Name) : error.Message}};
    if (!error.Details.empty()) body["errorDetails"] = error.Details;
    if (error.RetryAfterSeconds) {
        body["retryAfterSeconds"] = *error.RetryAfterSeconds;
        response.RetryAfterSeconds = error.RetryAfterSeconds;
    }
    response.HttpStatus = reportAsSuccess ? 200 : wire.HttpStatus;
    // Messages can contain text from the request; without the replace handler, dump would throw on
    // invalid UTF-8.
    response.Body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    response.ErrorName = std::string(wire.Name);
    response.ErrorCode = wire.Code;
    return response;
}

ApiResponse SuccessResponse(const nlohmann::json& data, ApiResponse response) {
    // The envelope is written around the data rather than built as a document holding a copy of
    // it (a save read back is 20 KiB); members in the order nlohmann writes an object.
    response.HttpStatus = 200;
    response.Body = R"({"code":200,"data":)";
    if (data.is_null()) {
        response.Body += "{}";
    } else {
        // Invalid UTF-8 stored by an older client must not make the reply fail: replace it.
        response.Body += data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    response.Body += R"(,"status":"OK"})";
    return response;
}

Result<nlohmann::json> ParseBody(std::string_view text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    // A body of whitespace alone counts as empty, so operations without parameters can be called
    // with no body.
    if (first == std::string_view::npos) return nlohmann::json::object();
    JsonReadFailure failure = JsonReadFailure::None;
    nlohmann::json body = JsonReader::Parse(text, MaxJsonDepth, failure);
    if (failure == JsonReadFailure::TooDeep) return CoreError(ErrorKind::InvalidRequest, "Request body is nested too deeply");
    if (failure != JsonReadFailure::None) return CoreError(ErrorKind::InvalidRequest, "Request body is not valid JSON");
    if (!body.is_object()) return CoreError(ErrorKind::InvalidRequest, "Request body must be a JSON object");
    return body;
}

}  // namespace

Endpoint::Endpoint(const Router& router, BackendServices& services)
    : router(router), services(services), sessionCache(std::make_unique<SessionCache>()) {
    // A limit of zero or less creates no limiter; Handle takes the null pointer to mean unlimited.
    if (services.Settings.RateLimitPerMinute > 0)
        rateLimiter = std::make_unique<RateLimiter>(services.Settings.RateLimitPerMinute, services.ServerClock);
}

// Defined here because deleting through unique_ptr needs the full types of RateLimiter and
// SessionCache, which the header only declares.
Endpoint::~Endpoint() = default;

ApiResponse Endpoint::Handle(const ApiRequest& request) const noexcept {
    ApiResponse response;
    bool reportAsSuccess = false;
    try {
        // Read before the steps that can fail, so that every error reply after it respects the
        // header.
        reportAsSuccess = IsTrue(request.Header("X-ReportErrorAsSuccess"));

        // "/Client/GetTime?x=1" becomes "Client/GetTime"; the slash at index 6 then splits it into
        // family "Client" and operation "GetTime". Without a slash the operation is empty and no
        // route is looked up.
        std::string_view path = request.Path.substr(0, request.Path.find('?'));
        if (!path.empty() && path.front() == '/') path.remove_prefix(1);
        size_t slash = path.find('/');
        std::optional<ApiFamily> family = ParseFamily(path.substr(0, slash));
        std::string_view operation = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Route* route = family && !operation.empty() ? router.Find(*family, operation) : nullptr;
        if (!route) {
            // An unmatched path is the caller's own text, so only its first 128 bytes go to the
            // log.
            response.Operation = std::string(path.substr(0, 128));
            return ErrorResponse(CoreError(ErrorKind::InvalidAPIEndpoint, "No such API operation"), reportAsSuccess,
                                 std::move(response));
        }
        response.Operation = std::string(ToString(route->Family)) + "/" + route->Operation;

        // Checked before credentials and parsing, so an oversized body costs neither. A body of
        // exactly the limit passes.
        if (request.Body.size() > services.Settings.MaxRequestBodyBytes)
            return ErrorResponse(CoreError(ErrorKind::BodyTooLarge, "Request body is larger than the limit of " +
                                                                        std::to_string(services.Settings.MaxRequestBodyBytes) +
                                                                        " bytes"),
                                 reportAsSuccess, std::move(response));

        // Stays default for routes without a player; their handlers get an empty PlayFabId and
        // ticket hash.
        Storage::SessionRecord session;
        std::string rateKey;
        switch (route->Auth) {
            case AuthRequirement::None: {
                // Without an address the key stays empty and the limiter is skipped.
                if (!request.ClientAddress.empty()) rateKey = "address:" + std::string(request.ClientAddress);
                break;
            }
            case AuthRequirement::Player: {
                std::string_view ticket = request.Header("X-Authorization").value_or("");
                Utility::DateTime now = services.ServerClock.Now();
                std::optional<Storage::SessionRecord> cached;
                // The cache is searched by the ticket's hash, not the ticket itself. An empty
                // ticket skips it and is left for Authenticate to judge.
                if (!ticket.empty()) cached = sessionCache->Find(SessionService::HashToken(ticket), now);
                if (cached) {
                    session = std::move(*cached);
                } else {
                    Result<Storage::SessionRecord> found = services.Sessions.Authenticate(ticket);
                    if (!found) return ErrorResponse(found.Error(), reportAsSuccess, std::move(response));
                    session = std::move(found).Value();
                    // Only successful lookups are stored, so a refused ticket goes to the session
                    // service again each time.
                    sessionCache->Put(session, now);
                }
                response.PlayFabId = session.PlayFabId;
                rateKey = "player:" + response.PlayFabId;
                break;
            }
            case AuthRequirement::SecretKey: {
                const std::string& secret = services.Settings.SecretKey;
                std::optional<std::string_view> given = request.Header("X-SecretKey");
                // Tested before the header, so a server without a key never reaches the
                // comparison.
                if (secret.empty())
                    return ErrorResponse(CoreError(ErrorKind::NotAuthorized,
                                                   "Admin and Server calls are disabled: the server has no secret key"),
                                         reportAsSuccess, std::move(response));
                if (!given || given->empty())
                    return ErrorResponse(CoreError(ErrorKind::NotAuthenticated, "Missing X-SecretKey"),
                                         reportAsSuccess, std::move(response));
                // The comparison's time does not depend on where the first difference is, so it
                // does not show how much of a guess was right.
                if (!Crypto::ConstantTimeEquals(*given, secret))
                    return ErrorResponse(CoreError(ErrorKind::NotAuthorized, "Invalid X-SecretKey"), reportAsSuccess,
                                         std::move(response));
                break;
            }
        }
        // Secret-key calls leave the key empty and are not limited. The prefixes keep an address
        // and a player id with the same text in separate counts.
        if (rateLimiter && !rateKey.empty()) {
            if (std::optional<int> wait = rateLimiter->Acquire(rateKey)) {
                CoreError limited(ErrorKind::APIClientRequestRateLimitExceeded, "Too many requests; slow down");
                limited.RetryAfterSeconds = *wait;
                return ErrorResponse(limited, reportAsSuccess, std::move(response));
            }
        }

        Result<nlohmann::json> body = ParseBody(request.Body);
        if (!body) return ErrorResponse(body.Error(), reportAsSuccess, std::move(response));

        OperationContext context{body.Value(), request, response.PlayFabId, session.TicketHash, session};
        Result<nlohmann::json> data = route->Handler(context);
        if (!data) return ErrorResponse(data.Error(), reportAsSuccess, std::move(response));
        return SuccessResponse(data.Value(), std::move(response));
    } catch (const std::exception& e) {
        // The exception's text goes to the log only; the caller gets the general message below.
        spdlog::error("{}: unhandled exception: {}", response.Operation, e.what());
    } catch (...) {
        spdlog::error("{}: unhandled exception", response.Operation);
    }
    // Building the reply allocates and may throw again, and an exception leaving this noexcept
    // function would end the process. The last resort is a literal body, whose name and code must
    // match the InternalServerError row of the error table.
    try {
        return ErrorResponse(CoreError(ErrorKind::InternalServerError, "Internal server error"), reportAsSuccess,
                             std::move(response));
    } catch (...) {
        ApiResponse last;
        last.HttpStatus = 500;
        last.Body = R"({"code":500,"status":"InternalServerError","error":"InternalServerError","errorCode":1110,)"
                    R"("errorMessage":"Internal server error"})";
        return last;
    }
}

}  // namespace Backend::Api
