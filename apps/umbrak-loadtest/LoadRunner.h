// LoadRunner: runs a load test — simulated players on keep-alive connections, each worker
// thread owning one connection and the players assigned to it — and collects the report.
//
// A player logs in with its own device id, claims the device, reads title data, its user data
// and the time, then repeats on its own schedule: saves, device-claim renewals, title-data
// hash checks, statistic updates and (when configured) purchases. Run blocks until the
// duration has passed and in-flight requests have answered. One Run per object; the calling
// thread only waits.
#pragma once

#include "apps/umbrak-loadtest/LoadReport.h"
#include "apps/umbrak-loadtest/LoadTestOptions.h"
#include "apps/umbrak-loadtest/LoopbackTarget.h"

namespace LoadTest {

class LoadRunner {
public:
    // Precondition: `options` within the limits main() enforces; `target` checked by ParseLoopbackTarget.
    LoadRunner(const LoadTestOptions& options, const LoopbackTarget& target);

    LoadReport Run();

private:
    LoadTestOptions options;
    LoopbackTarget target;
};

}  // namespace LoadTest
