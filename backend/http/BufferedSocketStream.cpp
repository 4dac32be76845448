/*
 * Puts a fixed input buffer and a growing output string between cpp-httplib and a socket. Reads
 * are served from the buffer and refill it with one recv when it is empty; writes collect until
 * they pass a threshold, a read needs the line, or the caller flushes. Nothing is sent on
 * destruction, so the owner must call Flush after the last write.
 */
#include "backend/http/BufferedSocketStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Backend::Http {

namespace {

// For other address families the port keeps its old value and the ip becomes empty.
void Describe(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

// A hang-up or socket error also counts as ready, so the caller goes on to a read or write that
// reports it. A timeout gives false.
bool Poll(socket_t sock, short events, int milliseconds) {
    pollfd entry{sock, events, 0};
    int ready;
    do {
        ready = ::poll(&entry, 1, milliseconds);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

}  // namespace

BufferedSocketStream::BufferedSocketStream(socket_t sock, time_t readTimeoutSeconds, time_t writeTimeoutSeconds)
    : sock(sock), readTimeoutSeconds(readTimeoutSeconds), writeTimeoutSeconds(writeTimeoutSeconds) {
    // With the limits set on the socket, recv and send time out by themselves and need no poll
    // first. The kernel takes 0 as no limit.
    timeval readTimeout{static_cast<decltype(timeval::tv_sec)>(readTimeoutSeconds), 0};
    timeval writeTimeout{static_cast<decltype(timeval::tv_sec)>(writeTimeoutSeconds), 0};
    ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &readTimeout, sizeof readTimeout);
    ::setsockopt(sock, SOL_SOCKET, SO_SNDTIMEO, &writeTimeout, sizeof writeTimeout);
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0) Describe(address, remoteIp, remotePort);
    address = {};
    // getpeername overwrote the length with the size it used, so it has to be reset before the
    // next call.
    length = sizeof address;
    if (::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0) Describe(address, localIp, localPort);
}

bool BufferedSocketStream::is_readable() const {
    // The buffer is asked first because poll sees only what is still in the kernel, not bytes
    // already taken into input.
    return HasBufferedInput() || Poll(sock, POLLIN, static_cast<int>(readTimeoutSeconds * 1000));
}

bool BufferedSocketStream::is_writable() const { return Poll(sock, POLLOUT, static_cast<int>(writeTimeoutSeconds * 1000)); }

bool BufferedSocketStream::WaitReadable(int milliseconds) const {
    return HasBufferedInput() || Poll(sock, POLLIN, milliseconds);
}

ssize_t BufferedSocketStream::read(char* ptr, size_t size) {
    // cpp-httplib reads request and header lines one byte at a time.
    if (size == 1 && readOffset < readEnd && output.empty()) {
        *ptr = input[readOffset++];
        return 1;
    }
    if (!output.empty() && !Flush()) return -1;
    if (!HasBufferedInput()) {
        // A large read (a body) goes straight into the caller's memory.
        char* target = size >= ReadBufferBytes ? ptr : input;
        size_t capacity = size >= ReadBufferBytes ? size : ReadBufferBytes;
        ssize_t got;
        do {
            got = ::recv(sock, target, capacity, 0);
        } while (got < 0 && errno == EINTR);
        // 0 means the peer closed its side; -1 covers errors and the read timeout.
        if (got <= 0) return got < 0 ? -1 : 0;
        if (target == ptr) return got;
        readOffset = 0;
        readEnd = static_cast<size_t>(got);
    }
    size_t n = std::min(size, readEnd - readOffset);
    std::memcpy(ptr, input + readOffset, n);
    readOffset += n;
    return static_cast<ssize_t>(n);
}

ssize_t BufferedSocketStream::write(const char* ptr, size_t size) {
    output.append(ptr, size);
    // Exactly 65536 bytes still wait; one more sends everything.
    if (output.size() > FlushAboveBytes && !Flush()) return -1;
    return static_cast<ssize_t>(size);
}

bool BufferedSocketStream::Flush() {
    size_t sent = 0;
    while (sent < output.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a vanished peer
        // into an error return instead of SIGPIPE.
        ssize_t n = ::send(sock, output.data() + sent, output.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Part of the output may already be out, so it is dropped; keeping it would make a
            // later flush repeat those bytes.
            output.clear();
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    output.clear();
    return true;
}

void BufferedSocketStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    ip = remoteIp;
    port = remotePort;
}

void BufferedSocketStream::get_local_ip_and_port(std::string& ip, int& port) const {
    ip = localIp;
    port = localPort;
}

}  // namespace Backend::Http
