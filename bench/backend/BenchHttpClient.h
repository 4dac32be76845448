// BenchHttpClient: the leanest keep-alive HTTP/1.1 client for loopback benchmarks — one send
// per request, replies read by Content-Length — so that what a benchmark measures is the
// server, not a client library's own per-request system calls (cpp-httplib's client polls
// before every read and write and sends headers and body apart). Like wrk, it is a load
// generator only: no chunked replies, no redirects, no TLS. One thread per client.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Bench {

class BenchHttpClient {
public:
    explicit BenchHttpClient(int port);
    ~BenchHttpClient();
    BenchHttpClient(const BenchHttpClient&) = delete;
    BenchHttpClient& operator=(const BenchHttpClient&) = delete;

    // The reply's status (0 when the connection failed) and body.
    std::pair<int, std::string> Post(const std::string& path,
                                     const std::vector<std::pair<std::string, std::string>>& headers,
                                     const std::string& body);

private:
    bool Connect();
    bool ReadMore();

    int port;
    int sock = -1;
    std::string request;
    std::string received;
};

}  // namespace Bench
