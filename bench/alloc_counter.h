#pragma once
// Counts heap allocations made by this process, so that benchmarks can show "no allocation once warm".

#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

uint64_t AllocationCount();

// Measures the allocations made while the benchmark loop runs and reports them per iteration.
class AllocationReport {
 public:
  explicit AllocationReport(benchmark::State& state) : state_(state), start_(AllocationCount()) {}
  ~AllocationReport() {
    const double allocations = static_cast<double>(AllocationCount() - start_);
    state_.counters["allocs/iter"] =
        benchmark::Counter(allocations / static_cast<double>(state_.iterations() ? state_.iterations() : 1));
  }
  AllocationReport(const AllocationReport&) = delete;
  AllocationReport& operator=(const AllocationReport&) = delete;

 private:
  benchmark::State& state_;
  uint64_t start_;
};

}  // namespace bench
