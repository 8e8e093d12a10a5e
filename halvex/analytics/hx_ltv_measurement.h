#pragma once
// The lifetime ad revenue of this device ("hx_ltv" in the preference store, invariant text), for the
// attribution service. Each new revenue is added, stored and announced.

#include <string>

#include "engine/event/event.h"

namespace halvex {

class HXLTVMeasurement {
 public:
  static constexpr const char* kKey = "hx_ltv";

  static std::string GetLtv();
  static double GetLtvValue();
  // A revenue that is not a finite, non-negative number is refused: it would spoil the total for good.
  static void AddRevenue(double revenue);
  // The new total.
  static engine::Event<double>& OnNewRevenueTracked();
};

}  // namespace halvex
