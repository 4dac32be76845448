/*
 * Sends POST requests over one loopback TCP connection, opened by the first call and kept for
 * later ones, and blocks until the whole reply is in. Post builds headers and body in a single
 * buffer, then has ReadMore append socket data to received until a full reply can be cut from its
 * front.
 */
#include "bench/backend/BenchHttpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace Bench {

BenchHttpClient::BenchHttpClient(int port) : port(port) {}

BenchHttpClient::~BenchHttpClient() {
    if (sock >= 0) ::close(sock);
}

bool BenchHttpClient::Connect() {
    sock = ::socket(AF_INET, SOCK_STREAM, 0);
    if (sock < 0) return false;
    int on = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(sock);
        // Back to -1, so the next Post tries to connect again and the destructor doesn't close the
        // descriptor twice.
        sock = -1;
        return false;
    }
    received.clear();
    return true;
}

bool BenchHttpClient::ReadMore() {
    char buffer[65536];
    ssize_t n;
    do {
        n = ::recv(sock, buffer, sizeof buffer, 0);
    } while (n < 0 && errno == EINTR);
    // Zero means the peer closed the connection; both cases end the read.
    if (n <= 0) return false;
    received.append(buffer, static_cast<size_t>(n));
    return true;
}

std::pair<int, std::string> BenchHttpClient::Post(const std::string& path,
                                                  const std::vector<std::pair<std::string, std::string>>& headers,
                                                  const std::string& body) {
    if (sock < 0 && !Connect()) return {0, "cannot connect"};
    request.clear();
    request += "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
    for (const auto& [name, value] : headers) request += name + ": " + value + "\r\n";
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    request += body;
    // send may take only part of the buffer, so the loop resumes at the first unsent byte.
    for (size_t sent = 0; sent < request.size();) {
        ssize_t n = ::send(sock, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {0, "send failed"};
        sent += static_cast<size_t>(n);
    }
    size_t headerEnd;
    while ((headerEnd = received.find("\r\n\r\n")) == std::string::npos)
        if (!ReadMore()) return {0, "connection closed"};
    headerEnd += 4;
    int status = std::atoi(received.c_str() + std::strlen("HTTP/1.1 "));
    size_t at = received.find("Content-Length: ");
    // npos exceeds headerEnd, so a missing header gives length 0, as does a match inside the body;
    // 16 skips "Content-Length: ", matched case-sensitively.
    size_t length = at < headerEnd ? std::strtoul(received.c_str() + at + 16, nullptr, 10) : 0;
    while (received.size() < headerEnd + length)
        if (!ReadMore()) return {0, "connection closed"};
    std::string reply = received.substr(headerEnd, length);
    // With 100 header bytes and a length of 20, this drops 120 bytes; the next reply must start at
    // offset 0.
    received.erase(0, headerEnd + length);
    return {status, std::move(reply)};
}

}  // namespace Bench
