// libFuzzer harness over the backend's entry point.
//
// Input: byte 0 picks an operation (every route, plus one unknown path), byte 1 picks the
// credentials and the X-ReportErrorAsSuccess header, the rest is the request body. Every reply
// must be one well-formed envelope: a JSON object with a numeric code, "data" exactly when the
// code is 200, and an error name otherwise. Anything else aborts.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "backend/BackendHost.h"
#include "backend/api/Endpoint.h"
#include "backend/api/Router.h"

namespace {

// Holds one running backend with its database directory, the list of paths to call and the session
// ticket of a logged-in player. Inputs choose from these and never build a backend of their own.
struct Harness {
    std::filesystem::path directory;
    std::unique_ptr<Backend::BackendHost> host;
    std::vector<std::string> paths;
    std::string ticket;

    Harness() {
        // The process id in the name keeps fuzzers that run side by side from sharing a database.
        directory = std::filesystem::temp_directory_path() / ("umbrak-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory);
        Backend::BackendHostOptions options;
        options.Settings.SecretKey = "fuzz-secret";
        options.Settings.DevelopmentIdentityKey = "fuzz-identity";
        // Small hashing limits keep inputs that reach password hashing cheap, so more inputs run
        // per second.
        options.Settings.PasswordHashOpsLimit = 1;
        options.Settings.PasswordHashMemLimit = 8192;
        options.Settings.RateLimitPerMinute = 0;
        options.MigrateOnOpen = true;
        auto opened = Backend::BackendHost::Open("sqlite:" + (directory / "fuzz.db").string(), options);
        // A backend that does not open ends the run at once, since there would be nothing to test.
        if (!opened) std::abort();
        host = std::move(opened).Value();
        // The paths come from the router itself, so a newly registered route is fuzzed without a
        // change here.
        for (const Backend::Api::Route* route : host->Router().Routes())
            paths.push_back("/" + std::string(Backend::Api::ToString(route->Family)) + "/" + route->Operation);
        paths.push_back("/Client/NoSuchOperation");
        std::string login = R"({"CustomId":"fuzzer","CreateAccount":true})";
        Backend::Api::ApiRequest request;
        request.Path = "/Client/LoginWithCustomID";
        request.Body = login;
        auto reply = nlohmann::json::parse(host->Endpoint().Handle(request).Body);
        // The ticket belongs to a real account, which lets inputs get past authentication and into
        // the operations.
        ticket = reply["data"]["SessionTicket"];
    }
    ~Harness() {
        // The host is released before its directory is deleted, so the database is no longer in
        // use when its files go. The error code overload keeps a failed deletion from throwing out
        // of the destructor.
        host.reset();
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first call and kept for the whole process. What one input writes is still there
    // for the next, so a failure can depend on the inputs that ran before it.
    static Harness harness;
    // Two bytes are needed for the path and the flags. An input of exactly two bytes sends an
    // empty body.
    if (size < 2) return 0;
    // The remainder turns any byte into a valid index: with 50 paths, byte 53 picks index 3.
    const std::string& path = harness.paths[data[0] % harness.paths.size()];
    uint8_t flags = data[1];
    std::string body(reinterpret_cast<const char*>(data + 2), size - 2);

    Backend::Api::ApiRequest request;
    request.Path = path;
    request.Body = body;
    request.ClientAddress = "fuzz";
    // The three bits are independent, so flags of 5 send the ticket and X-ReportErrorAsSuccess but
    // no secret key.
    if (flags & 1) request.Headers.emplace_back("X-Authorization", harness.ticket);
    if (flags & 2) request.Headers.emplace_back("X-SecretKey", "fuzz-secret");
    if (flags & 4) request.Headers.emplace_back("X-ReportErrorAsSuccess", "true");

    Backend::Api::ApiResponse response = harness.host->Endpoint().Handle(request);
    // With exceptions off, malformed JSON gives a discarded value, which is not an object and so
    // aborts below.
    nlohmann::json reply = nlohmann::json::parse(response.Body, nullptr, false);
    if (!reply.is_object() || !reply.contains("code") || !reply["code"].is_number_integer()) std::abort();
    bool success = reply["code"] == 200;
    if (success != reply.contains("data")) std::abort();
    if (!success && (!reply.contains("error") || !reply["error"].is_string() || !reply["errorCode"].is_number()))
        std::abort();
    // The header moves errors into the body and fixes the HTTP status at 200. Without it the
    // status must equal the code in the envelope.
    if ((flags & 4) && response.HttpStatus != 200) std::abort();
    if (!(flags & 4) && response.HttpStatus != reply["code"]) std::abort();
    return 0;
}
