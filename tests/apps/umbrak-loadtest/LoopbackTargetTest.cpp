// The load test refuses any target that is not this machine, and reads the rest of the URL.
#include <gtest/gtest.h>

#include "apps/umbrak-loadtest/LoopbackTarget.h"

namespace LoadTest {
namespace {

// Runs a table of URLs through ParseLoopbackTarget, which returns an empty string on success and a
// description of the problem otherwise, and checks the host and port it fills in.
TEST(LoopbackTarget, AcceptsOnlyLoopbackHostsAndWellFormedUrls) {
    struct Case {
        const char* url;
        bool accepted;
        const char* host;
        int port;
    };
    // Without a port the scheme decides: 80 for http, 443 for https. The brackets of an IPv6 host
    // are dropped, and a lone trailing slash is accepted while a longer path is not.
    const Case cases[] = {
        {"http://127.0.0.1:8080", true, "127.0.0.1", 8080},
        {"http://127.0.0.1:8080/", true, "127.0.0.1", 8080},
        {"http://127.4.5.6", true, "127.4.5.6", 80},
        {"https://[::1]:8443", true, "::1", 8443},
        {"https://127.0.0.1", true, "127.0.0.1", 443},
        {"http://localhost:9000", true, "localhost", 9000},
        {"http://10.0.0.7:8080", false, "", 0},
        {"http://8.8.8.8", false, "", 0},
        {"http://[2001:db8::1]:80", false, "", 0},
        {"http://0.0.0.0:8080", false, "", 0},
        {"ftp://127.0.0.1", false, "", 0},
        {"127.0.0.1:8080", false, "", 0},
        {"http://:8080", false, "", 0},
        {"http://127.0.0.1:0", false, "", 0},
        {"http://127.0.0.1:70000", false, "", 0},
        {"http://127.0.0.1:80x", false, "", 0},
        {"http://127.0.0.1:8080/Client", false, "", 0},
    };
    for (const Case& c : cases) {
        // A fresh target per case keeps one URL's host and port from satisfying the next one's
        // checks.
        LoopbackTarget target;
        std::string problem = ParseLoopbackTarget(c.url, target);
        EXPECT_EQ(problem.empty(), c.accepted) << c.url << ": " << problem;
        // Refused rows never have their host and port compared.
        if (c.accepted && problem.empty()) {
            EXPECT_EQ(target.Host, c.host) << c.url;
            EXPECT_EQ(target.Port, c.port) << c.url;
        }
    }
}

}  // namespace
}  // namespace LoadTest
