/*
 * Sorts the collected samples on destruction and writes their median, 99th percentile and maximum
 * to the benchmark's counters.
 */
#include "bench/frame_stats.h"

#include <algorithm>

namespace bench {

FrameStats::FrameStats(benchmark::State& state, size_t expected) : state_(state) {
  samples_.reserve(expected);
}

FrameStats::~FrameStats() {
  if (samples_.empty()) return;
  std::sort(samples_.begin(), samples_.end());
  const auto at = [this](double q) {
    // Rounds to the nearest rank: of 30,000 samples, 0.99 picks index 29,699.
    const auto index = static_cast<size_t>(q * static_cast<double>(samples_.size() - 1) + 0.5);
    return samples_[std::min(index, samples_.size() - 1)];
  };
  state_.counters["median_us"] = at(0.5);
  state_.counters["p99_us"] = at(0.99);
  state_.counters["max_us"] = samples_.back();
}

}  // namespace bench
