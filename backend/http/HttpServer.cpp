#include "backend/http/HttpServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <sys/socket.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include "backend/BackendHost.h"
#include "backend/api/Endpoint.h"
#include "backend/api/ErrorTable.h"
#include "backend/http/ConnectionServer.h"
#include "backend/http/StaticFiles.h"
#include "backend/storage/Database.h"

namespace Backend::Http {

namespace {

constexpr const char* JsonType = "application/json; charset=utf-8";

// Paths go into the log: keep them short and printable.
std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 96)) out += (c >= 0x21 && c <= 0x7e) ? c : '?';
    return out;
}

std::string ErrorEnvelope(ErrorKind kind, const std::string& message) {
    const Api::WireError& wire = Api::ToWireError(kind);
    nlohmann::json body = {{"code", wire.HttpStatus}, {"status", wire.StatusText}, {"error", wire.Name},
                           {"errorCode", wire.Code},  {"errorMessage", message}};
    return body.dump();
}

}  // namespace

struct HttpServer::Impl {
    BackendHost& host;
    HttpServerSettings settings;
    std::unique_ptr<StaticFiles> files;
    ConnectionServer server;
    socket_t listenSocket = INVALID_SOCKET;

    Impl(BackendHost& host, HttpServerSettings settings) : host(host), settings(std::move(settings)) {}

    void Configure() {
        // Without these three, cpp-httplib serves a few hundred requests per second (docs/backend.md).
        // The connection loop itself is ConnectionServer's: one send per response and no poll
        // around every read and write, which is most of what a small request costs on loopback.
        // cpp-httplib listens with a backlog of 5: a burst of new connections beyond it is left
        // to SYN retransmits and the clients fail reading. Bind listens again with the system's
        // maximum on the socket remembered here.
        // cpp-httplib's default options set SO_REUSEPORT, which lets a second server bind a port
        // another one already listens on (the kernel then splits connections between both, each
        // with its own database). SO_REUSEADDR alone still allows a restart over connections in
        // TIME_WAIT but refuses a port in use.
        server.set_socket_options([this](socket_t sock) {
            int yes = 1;
            ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            listenSocket = sock;
        });
        server.set_tcp_nodelay(true);
        server.set_keep_alive_max_count(static_cast<size_t>(settings.KeepAliveMaxCount));
        server.set_idle_interval(0, 0);
        server.set_keep_alive_timeout(settings.KeepAliveTimeoutSeconds);
        server.set_read_timeout(settings.ReadTimeoutSeconds);
        server.set_write_timeout(settings.WriteTimeoutSeconds);
        server.SetConnectionLimits(static_cast<size_t>(settings.KeepAliveMaxCount), settings.KeepAliveTimeoutSeconds,
                                   settings.ReadTimeoutSeconds, settings.WriteTimeoutSeconds);
        server.set_payload_max_length(host.Settings().MaxRequestBodyBytes);
        int threads = settings.Threads > 0 ? settings.Threads : 1;
        server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };

        server.Post(".*", [this](const httplib::Request& req, httplib::Response& res) { Dispatch(req, res); });
        server.Get("/health", [this](const httplib::Request& req, httplib::Response& res) { Health(req, res); });
        if (!settings.WebDir.empty()) {
            files = std::make_unique<StaticFiles>(settings.WebDir);
            server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { ServeFile(req, res); });
        }
        // Anything cpp-httplib answers by itself (unknown path or method, body over the limit,
        // unreadable request) still gets a PlayFab envelope.
        server.set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
            if (!res.body.empty()) return;
            bool tooLarge = res.status == 413;
            ErrorKind kind = tooLarge ? ErrorKind::BodyTooLarge
                                      : res.status == 404 ? ErrorKind::InvalidAPIEndpoint : ErrorKind::InvalidRequest;
            std::string message = tooLarge ? "Request body is larger than the limit of " +
                                                 std::to_string(host.Settings().MaxRequestBodyBytes) + " bytes"
                                           : res.status == 404 ? "No such API operation" : "Malformed HTTP request";
            res.set_content(ErrorEnvelope(kind, message), JsonType);
            std::string report = req.get_header_value("X-ReportErrorAsSuccess");
            for (char& c : report) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (report == "true") res.status = 200;
            if (this->settings.AccessLog)
                spdlog::info("request op={} status={} error={} remote={}", Printable(req.path), res.status,
                             Api::ToWireError(kind).Name, req.remote_addr);
        });
        server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            res.status = 500;
            res.set_content(ErrorEnvelope(ErrorKind::InternalServerError, "Internal server error"), JsonType);
        });
    }

    void Dispatch(const httplib::Request& req, httplib::Response& res) {
        auto started = std::chrono::steady_clock::now();
        Api::ApiRequest request;
        request.Path = req.path;
        request.Body = req.body;
        request.ClientAddress = req.remote_addr;
        request.Headers.reserve(req.headers.size());
        for (const auto& [name, value] : req.headers) request.Headers.emplace_back(name, value);
        Api::ApiResponse response = host.Endpoint().Handle(request);
        res.status = response.HttpStatus;
        if (response.RetryAfterSeconds) res.set_header("Retry-After", std::to_string(*response.RetryAfterSeconds));
        res.set_content(std::move(response.Body), JsonType);
        if (settings.AccessLog) {
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            spdlog::info("request op={} status={} error={} player={} ms={:.2f} remote={}",
                         response.Operation.empty() ? Printable(req.path) : response.Operation, res.status,
                         response.ErrorName.empty() ? "-" : response.ErrorName,
                         response.PlayFabId.empty() ? "-" : response.PlayFabId, ms, req.remote_addr);
        }
    }

    void ServeFile(const httplib::Request& req, httplib::Response& res) {
        const auto file = files->Resolve(req.path, req.get_header_value("Accept-Encoding"));
        std::string body;
        if (file) {
            std::ifstream in(file->Path, std::ios::binary | std::ios::ate);
            const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
            if (size >= 0) {
                body.resize(static_cast<std::size_t>(size));
                in.seekg(0);
                in.read(body.data(), size);
            }
        }
        for (const auto& [name, value] : StaticFiles::Headers()) res.set_header(name, value);
        if (!file) {
            res.status = 404;
            res.set_content("not found\n", "text/plain; charset=utf-8");
        } else {
            res.status = 200;
            if (file->ContentEncoding.empty()) {
                res.set_content(std::move(body), file->ContentType);
            } else {
                // Already compressed: sent as it is (cpp-httplib compresses set_content bodies
                // again, but not a provider's of known length).
                res.set_header("Content-Encoding", file->ContentEncoding);
                auto shared = std::make_shared<std::string>(std::move(body));
                res.set_content_provider(shared->size(), file->ContentType,
                                         [shared](size_t offset, size_t length, httplib::DataSink& sink) {
                                             sink.write(shared->data() + offset, length);
                                             return true;
                                         });
            }
        }
        if (settings.AccessLog)
            spdlog::info("file path={} status={} encoding={} remote={}", Printable(req.path), res.status,
                         file && !file->ContentEncoding.empty() ? file->ContentEncoding : "-", req.remote_addr);
    }

    void Health(const httplib::Request&, httplib::Response& res) {
        Storage::StorageStatus status =
            host.Database().Transact(Storage::TransactionMode::ReadOnly,
                                     [](Storage::Transaction&) { return Storage::TransactionEnd::Commit; });
        res.status = status.Ok() ? 200 : 503;
        res.set_content(status.Ok() ? R"({"status":"ok"})" : R"({"status":"unavailable"})", JsonType);
    }
};

HttpServer::HttpServer(BackendHost& host, HttpServerSettings settings)
    : impl(std::make_unique<Impl>(host, std::move(settings))) {
    // cpp-httplib sends without MSG_NOSIGNAL: a client that hangs up mid-reply would otherwise
    // end the whole process with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    impl->Configure();
}

HttpServer::~HttpServer() { Stop(); }

Status HttpServer::Bind() {
    const HttpServerSettings& s = impl->settings;
    // cpp-httplib reports only that binding failed; the reason is left in errno by the failed
    // bind() or listen() (closing the socket after it does not change errno).
    errno = 0;
    int port = s.Port == 0 ? impl->server.bind_to_any_port(s.Host) : (impl->server.bind_to_port(s.Host, s.Port) ? s.Port : -1);
    if (port <= 0) {
        int reason = errno;
        std::string why = reason == EADDRINUSE ? "the port is already in use (is another server running on it?)"
                          : reason != 0       ? std::string(std::strerror(reason))
                                              : "not an address of this machine";
        return CoreError(ErrorKind::ServiceUnavailable,
                         "cannot listen on " + s.Host + ":" + std::to_string(s.Port) + ": " + why);
    }
    boundPort = port;
    if (impl->listenSocket != INVALID_SOCKET) ::listen(impl->listenSocket, SOMAXCONN);
    return Status::Success();
}

void HttpServer::Run() {
    running = true;
    if (!stopRequested) impl->server.listen_after_bind();
    running = false;
}

void HttpServer::Stop() {
    stopRequested = true;
    // cpp-httplib ignores stop() until it is listening: Run may be just starting, so keep
    // asking until it has returned.
    while (running) {
        impl->server.stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace Backend::Http
