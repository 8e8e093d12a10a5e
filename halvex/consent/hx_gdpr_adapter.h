#pragma once
// What the privacy-law manager asks of any of its adapters, whatever their module class: end without
// an answer (the manager is switched off, so they never start).

namespace halvex {

class HXGdprAdapter {
 public:
  virtual ~HXGdprAdapter() = default;
  virtual void SkipWithoutAnswer() = 0;
};

}  // namespace halvex
