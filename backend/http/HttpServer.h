// HttpServer: serves an Endpoint over HTTP/1.1 (cpp-httplib behind this adapter).
//
// POST /Client/<Op>, /Admin/<Op>, /Server/<Op> go to the endpoint; GET /health answers
// {"status":"ok"} while the database answers; with a WebDir, any other GET serves a file from it. Bodies over BackendSettings::MaxRequestBodyBytes
// are refused with a PlayFab BodyTooLarge envelope before being read. One access-log line per
// request (operation, status, error, player, duration — never a ticket or secret).
//
// Start/Stop from one controlling thread; Stop may also be called from a signal-watching thread.
// Stop finishes in-flight requests before Run returns. Constructing one makes the process ignore
// SIGPIPE (a client hanging up must not end the server).
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "backend/core/Result.h"

namespace Backend {
class BackendHost;
}

namespace Backend::Http {

struct HttpServerSettings {
    std::string Host = "127.0.0.1";
    int Port = 8080;                 // 0: pick a free port (see BoundPort)
    int Threads = 64;                // one pool thread per open connection
    int KeepAliveMaxCount = 100000;  // requests per connection before it is closed
    int ReadTimeoutSeconds = 30;
    int WriteTimeoutSeconds = 30;
    // An idle keep-alive connection is closed after this; it also bounds how long Stop waits.
    int KeepAliveTimeoutSeconds = 5;
    bool AccessLog = true;
    // Non-empty: GET serves this folder's files beside the API (StaticFiles), e.g. the game's
    // browser build, so the page and the API share one origin.
    std::string WebDir;
};

class HttpServer {
public:
    HttpServer(BackendHost& host, HttpServerSettings settings);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds the socket; fails with a message naming the address.
    Status Bind();
    // Serves until Stop. Precondition: Bind succeeded.
    void Run();
    // Stops accepting, lets in-flight requests finish, and returns once Run has returned (or
    // at once if Run is not running; a later Run then returns immediately). Any thread.
    void Stop();
    int BoundPort() const { return boundPort; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    int boundPort = 0;
    std::atomic<bool> running{false};
    std::atomic<bool> stopRequested{false};
};

}  // namespace Backend::Http
