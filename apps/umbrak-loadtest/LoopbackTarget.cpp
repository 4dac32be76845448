/*
 * Parses the target URL by hand into scheme, host and port, then resolves the host and accepts it
 * only if the addresses found are all loopback. Fields of the target are filled as parsing goes
 * on, so after an error they may hold part of the input; use them only when the returned text is
 * empty.
 */
#include "apps/umbrak-loadtest/LoopbackTarget.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <charconv>
#include <cstring>

namespace LoadTest {

namespace {

bool IsLoopback(const sockaddr* address) {
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        return (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
    }
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        return IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
    }
    return false;
}

}  // namespace

std::string ParseLoopbackTarget(std::string_view url, LoopbackTarget& target) {
    size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return "target must look like http://127.0.0.1:8080";
    target.Scheme = std::string(url.substr(0, schemeEnd));
    if (target.Scheme != "http" && target.Scheme != "https") return "target scheme must be http or https";
    std::string_view rest = url.substr(schemeEnd + 3);
    if (size_t slash = rest.find('/'); slash != std::string_view::npos) {
        if (rest.substr(slash) != "/") return "target must not have a path";
        rest = rest.substr(0, slash);
    }
    std::string_view host = rest;
    std::string_view port;
    // An IPv6 address must stand in brackets, as its own colons would otherwise be taken for the
    // port separator.
    if (!rest.empty() && rest.front() == '[') {
        size_t close = rest.find(']');
        if (close == std::string_view::npos) return "unterminated [IPv6] host";
        host = rest.substr(1, close - 1);
        if (close + 1 < rest.size()) {
            if (rest[close + 1] != ':') return "expected :PORT after ]";
            port = rest.substr(close + 2);
        }
    } else if (size_t colon = rest.rfind(':'); colon != std::string_view::npos) {
        host = rest.substr(0, colon);
        port = rest.substr(colon + 1);
    }
    if (host.empty()) return "target has no host";
    target.Host = std::string(host);
    target.Port = target.Scheme == "https" ? 443 : 80;
    // No port, or a bare colon as in "localhost:", keeps the scheme's default. from_chars must
    // consume the whole text, so "80a" is refused.
    if (!port.empty()) {
        auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), target.Port);
        if (error != std::errc() || end != port.data() + port.size() || target.Port < 1 || target.Port > 65535)
            return "bad port '" + std::string(port) + "'";
    }

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int rc = getaddrinfo(target.Host.c_str(), nullptr, &hints, &found);
    if (rc != 0) return "cannot resolve '" + target.Host + "': " + gai_strerror(rc);
    std::string problem;
    // One non-loopback address is enough to refuse the name, even if others are loopback, because
    // the client resolves it again and could pick that one.
    for (addrinfo* a = found; a; a = a->ai_next)
        if (!IsLoopback(a->ai_addr)) problem = "'" + target.Host + "' resolves to a non-loopback address; the load test only targets this machine";
    freeaddrinfo(found);
    return problem;
}

}  // namespace LoadTest
