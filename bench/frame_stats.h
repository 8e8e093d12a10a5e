#pragma once
// Times each iteration of a benchmark loop on its own and reports the median and the 99th percentile
// beside the mean that Google Benchmark prints: a budget on a frame or a commit is a budget on its
// typical and its worst cost, which a mean hides.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace bench {

class FrameStats {
 public:
  // `expected` samples are reserved up front, so that timing never allocates inside the loop.
  FrameStats(benchmark::State& state, size_t expected);
  ~FrameStats();
  FrameStats(const FrameStats&) = delete;
  FrameStats& operator=(const FrameStats&) = delete;

  void Begin() { start_ = std::chrono::steady_clock::now(); }
  void End() {
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    if (samples_.size() < samples_.capacity())
      samples_.push_back(std::chrono::duration<double, std::micro>(elapsed).count());
  }

 private:
  benchmark::State& state_;
  std::vector<double> samples_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace bench
