#pragma once
// What the analytics module asks of any of its services' adapters, whatever their module class: end
// without starting (the module is switched off), dropping what they kept.

namespace halvex {

class HXAnalyticsAdapter {
 public:
  virtual ~HXAnalyticsAdapter() = default;
  virtual void EndWithoutStarting() = 0;
};

}  // namespace halvex
