// ConnectionServer: cpp-httplib's server with its own loop over one connection's requests,
// reading and writing through a BufferedSocketStream (one send per response, no poll before
// each read or write, the addresses learnt once per connection).
//
// Everything else — parsing, routing, handlers, error replies, limits — is cpp-httplib's.
// Between requests a connection waits at most KeepAliveTimeoutSeconds and notices stop()
// within a few milliseconds, so stop() returns once in-flight requests have been answered.
// Configure (Set…) before listening; then used by cpp-httplib's pool threads.
#pragma once

#include <httplib.h>

#include <cstddef>
#include <ctime>

namespace Backend::Http {

class ConnectionServer final : public httplib::Server {
public:
    // The same limits cpp-httplib's own setters take; kept here because its copies are private.
    void SetConnectionLimits(size_t keepAliveMaxCount, time_t keepAliveTimeoutSeconds, time_t readTimeoutSeconds,
                             time_t writeTimeoutSeconds);

private:
    bool process_and_close_socket(socket_t sock) override;

    size_t keepAliveMaxCount = 100;
    time_t keepAliveTimeoutSeconds = 5;
    time_t readTimeoutSeconds = 5;
    time_t writeTimeoutSeconds = 5;
};

}  // namespace Backend::Http
