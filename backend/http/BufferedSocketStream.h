// BufferedSocketStream: one accepted connection as cpp-httplib's Stream, written out once per
// response instead of once per piece.
//
// cpp-httplib's own stream polls before every read and write, asks the kernel for both
// addresses on every request, and sends a reply's headers and body in two segments; on
// loopback those system calls are most of what a small request costs. This one reads through a
// buffer with the socket's own timeouts (SO_RCVTIMEO/SO_SNDTIMEO), learns the addresses once,
// and keeps what is written until Flush — or until it next reads, so an interim reply such as
// "100 Continue" reaches a client that waits for it before sending the body.
//
// Used by one connection thread at a time. The socket stays owned by the caller.
#pragma once

#include <httplib.h>

#include <string>

namespace Backend::Http {

class BufferedSocketStream final : public httplib::Stream {
public:
    BufferedSocketStream(socket_t sock, time_t readTimeoutSeconds, time_t writeTimeoutSeconds);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return sock; }

    // Sends everything written so far; false when the peer is gone or the send timed out.
    bool Flush();
    // True when a request has (at least partly) arrived already: no need to wait for one.
    bool HasBufferedInput() const { return readOffset < readEnd; }
    // Waits up to `milliseconds` for input; true when there is some (or the peer hung up,
    // which the next read reports).
    bool WaitReadable(int milliseconds) const;

private:
    static constexpr size_t ReadBufferBytes = 16 * 1024;
    static constexpr size_t FlushAboveBytes = 64 * 1024;

    socket_t sock;
    time_t readTimeoutSeconds;
    time_t writeTimeoutSeconds;
    std::string remoteIp, localIp;
    int remotePort = 0, localPort = 0;
    std::string output;
    char input[ReadBufferBytes];
    size_t readOffset = 0, readEnd = 0;
};

}  // namespace Backend::Http
