// LatencyHistogram: request latencies in fixed memory, with percentiles to about 1.5 %.
//
// Values are microseconds. Below 1,024 µs every microsecond has its own bucket; above, each
// power of two is split into 64 buckets. One histogram per worker thread; Merge combines them
// after the run. Not thread-safe.
#pragma once

#include <cstdint>
#include <vector>

namespace LoadTest {

class LatencyHistogram {
public:
    LatencyHistogram();

    void Record(int64_t micros);
    void Merge(const LatencyHistogram& other);

    int64_t Count() const { return count; }
    int64_t MaxMicros() const { return maxMicros; }
    double MeanMicros() const { return count ? static_cast<double>(sumMicros) / static_cast<double>(count) : 0.0; }
    // The smallest recorded value that at least `fraction` (0–1) of the values do not exceed,
    // as the upper edge of its bucket; 0 when empty.
    int64_t PercentileMicros(double fraction) const;

private:
    static int BucketOf(int64_t micros);
    static int64_t UpperEdgeOf(int bucket);

    std::vector<int64_t> buckets;
    int64_t count = 0;
    int64_t sumMicros = 0;
    int64_t maxMicros = 0;
};

}  // namespace LoadTest
