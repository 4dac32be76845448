// HttpTransport: the backend over HTTP(S) with libcurl — POST <BaseUrl>/<Operation> with the
// JSON body, one easy handle reused so the connection stays open between requests.
//
// TLS peers and host names are always verified. Worker thread only (IBackendTransport); the
// object may be created and destroyed on another thread while no Send runs.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "data/backend/IBackendTransport.h"

namespace InGameData {

struct HttpTransportSettings {
    // "https://<titleId>.playfabapi.com" or "http://127.0.0.1:8080"; no trailing slash needed.
    std::string BaseUrl;
    long ConnectTimeoutMilliseconds = 10'000;
    long TotalTimeoutMilliseconds = 30'000;
    // Larger replies are cut off and reported as undelivered.
    std::size_t MaxReplyBytes = 64u * 1024u * 1024u;
};

class HttpTransport final : public IBackendTransport {
public:
    explicit HttpTransport(HttpTransportSettings settings);
    ~HttpTransport() override;
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    TransportReply Send(const TransportRequest& request) override;

    // "https://<titleId>.playfabapi.com"
    static std::string HostedBaseUrl(const std::string& titleId);

private:
    struct Handle;
    HttpTransportSettings settings;
    std::unique_ptr<Handle> handle;
};

}  // namespace InGameData
