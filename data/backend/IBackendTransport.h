// IBackendTransport: one round trip to the backend, (operation, JSON body, headers) → (status,
// body), whatever carries it (HTTP, the embedded backend, a fault injector in tests).
//
// Called only from the client's worker thread, one call at a time; implementations need no
// locking of their own. Send never throws: a request that got no reply says so in Delivered.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace InGameData {

struct TransportRequest {
    std::string Operation;  // "Client/GetTime"
    std::string Body;       // JSON text
    std::vector<std::pair<std::string, std::string>> Headers;
};

struct TransportReply {
    bool Delivered = false;      // false: no reply at all (unreachable, timed out, dropped)
    int HttpStatus = 0;
    std::string Body;
    std::string FailureMessage;  // why nothing was delivered
};

class IBackendTransport {
public:
    virtual ~IBackendTransport() = default;
    virtual TransportReply Send(const TransportRequest& request) = 0;
};

}  // namespace InGameData
