// LoopbackTarget: the server the load test may hit — an http:// or https:// URL whose host
// resolves only to loopback addresses (127.0.0.0/8, ::1).
//
// A load test is a flood of requests; pointing it at another machine by mistake is refused
// before the first request. Pure function plus one name lookup; any thread.
#pragma once

#include <string>
#include <string_view>

namespace LoadTest {

struct LoopbackTarget {
    std::string Scheme;  // "http" or "https"
    std::string Host;
    int Port = 0;
    std::string BaseUrl() const { return Scheme + "://" + Host + ":" + std::to_string(Port); }
};

// Empty on success; otherwise what is wrong with `url`.
std::string ParseLoopbackTarget(std::string_view url, LoopbackTarget& target);

}  // namespace LoadTest
