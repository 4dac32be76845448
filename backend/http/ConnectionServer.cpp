/*
 * Serves one accepted connection from its first request until it closes: wait for input, let
 * cpp-httplib process the request, flush the reply, repeat. The loop ends on the request limit,
 * idle timeout, server stop or a failure, and the socket is then shut down and closed here.
 */
#include "backend/http/ConnectionServer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "backend/http/BufferedSocketStream.h"

namespace Backend::Http {

namespace {

// How often an idle connection checks whether the server is stopping.
constexpr int StopCheckMilliseconds = 10;

}  // namespace

void ConnectionServer::SetConnectionLimits(size_t keepAliveMaxCount, time_t keepAliveTimeoutSeconds,
                                           time_t readTimeoutSeconds, time_t writeTimeoutSeconds) {
    // At least one, since 0 would close each connection without reading a request.
    this->keepAliveMaxCount = keepAliveMaxCount > 0 ? keepAliveMaxCount : 1;
    this->keepAliveTimeoutSeconds = keepAliveTimeoutSeconds;
    this->readTimeoutSeconds = readTimeoutSeconds;
    this->writeTimeoutSeconds = writeTimeoutSeconds;
}

bool ConnectionServer::process_and_close_socket(socket_t sock) {
    int on = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    bool served = true;
    {
        BufferedSocketStream stream(sock, readTimeoutSeconds, writeTimeoutSeconds);
        auto idleLimit = std::chrono::seconds(keepAliveTimeoutSeconds);
        for (size_t left = keepAliveMaxCount; left > 0; --left) {
            // Wait for the next request; a stopping server closes idle connections.
            auto idleSince = std::chrono::steady_clock::now();
            // Checked without waiting, so a request that has already arrived is served even while
            // the server stops.
            bool arrived = stream.WaitReadable(0);
            while (!arrived && svr_sock_ != INVALID_SOCKET &&
                   std::chrono::steady_clock::now() - idleSince < idleLimit)
                arrived = stream.WaitReadable(StopCheckMilliseconds);
            if (!arrived) break;
            // Decided before processing, so that the reply can announce the close to the client.
            bool closeConnection = left == 1 || svr_sock_ == INVALID_SOCKET;
            bool connectionClosed = false;
            served = process_request(stream, closeConnection, connectionClosed, nullptr);
            // Flush comes first in the condition, so the last reply is sent before the loop ends.
            if (!stream.Flush() || !served || connectionClosed || closeConnection) break;
        }
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return served;
}

}  // namespace Backend::Http
