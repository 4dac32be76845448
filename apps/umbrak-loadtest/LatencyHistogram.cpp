/*
 * Counts latencies in a fixed set of buckets, so memory stays constant however many are recorded.
 * Values below 1024 µs get a bucket each; above that, every power of two is split into 64 equal
 * parts, which keeps the bucket width within about 1.6% of the value. Percentiles are read by
 * walking the counts upwards.
 */
#include "apps/umbrak-loadtest/LatencyHistogram.h"

#include <algorithm>
#include <bit>

namespace LoadTest {

namespace {

constexpr int LinearLimit = 1024;                // 2^10 µs
constexpr int SubBuckets = 64;                   // per power of two above it
constexpr int Powers = 30;                       // up to 2^40 µs, far beyond any timeout
constexpr int BucketCount = LinearLimit + Powers * SubBuckets;

}  // namespace

LatencyHistogram::LatencyHistogram() : buckets(BucketCount, 0) {}

int LatencyHistogram::BucketOf(int64_t micros) {
    if (micros < 0) micros = 0;
    if (micros < LinearLimit) return static_cast<int>(micros);
    int power = std::bit_width(static_cast<uint64_t>(micros)) - 1;  // >= 10
    // For 1500 µs the power is 10 and the offset (1500 - 1024) >> 4 = 29, giving bucket 1053,
    // whose upper edge is 1503.
    int64_t offset = (micros - (int64_t{1} << power)) >> (power - 6);  // 0..63
    int bucket = LinearLimit + (power - 10) * SubBuckets + static_cast<int>(offset);
    return std::min(bucket, BucketCount - 1);
}

int64_t LatencyHistogram::UpperEdgeOf(int bucket) {
    if (bucket < LinearLimit) return bucket;
    int power = (bucket - LinearLimit) / SubBuckets + 10;
    int64_t offset = (bucket - LinearLimit) % SubBuckets;
    return (int64_t{1} << power) + ((offset + 1) << (power - 6)) - 1;
}

void LatencyHistogram::Record(int64_t micros) {
    ++buckets[static_cast<size_t>(BucketOf(micros))];
    ++count;
    sumMicros += micros;
    maxMicros = std::max(maxMicros, micros);
}

void LatencyHistogram::Merge(const LatencyHistogram& other) {
    // The constructor gives every histogram the same bucket count, so indexes match.
    for (size_t i = 0; i < buckets.size(); ++i) buckets[i] += other.buckets[i];
    count += other.count;
    sumMicros += other.sumMicros;
    maxMicros = std::max(maxMicros, other.maxMicros);
}

int64_t LatencyHistogram::PercentileMicros(double fraction) const {
    if (count == 0) return 0;
    // Rounds up to a whole rank: 0.99 of 150 samples is 148.5, so rank 149. The clamp makes
    // fraction 0 mean the first sample.
    int64_t rank = static_cast<int64_t>(fraction * static_cast<double>(count) + 0.999999);
    rank = std::clamp<int64_t>(rank, 1, count);
    int64_t seen = 0;
    for (size_t i = 0; i < buckets.size(); ++i) {
        seen += buckets[i];
        // The last bucket also holds everything beyond its range.
        if (seen >= rank) return i + 1 == buckets.size() ? maxMicros : std::min(UpperEdgeOf(static_cast<int>(i)), maxMicros);
    }
    return maxMicros;
}

}  // namespace LoadTest
