#pragma once
// Starts chosen modules by hand instead of by their parents' events (the QA console holds the SDK
// back this way until the tester has chosen): each added module is locked, and ForceInit runs, for all
// of them in order, their creation steps, then their start steps, then their initializations.

#include <vector>

#include "halvex/core/hx_module.h"

namespace halvex {

class HXModuleInitializer {
 public:
  void AddModule(HXModule& module);
  void ForceInit();
  void Clear() { modules_.clear(); }
  size_t Count() const { return modules_.size(); }

 private:
  std::vector<HXModule*> modules_;
};

}  // namespace halvex
