#pragma once
// The simple consent window: three toggles (targeted advertising, analytics, age above the limit) and a
// confirm button. A flexible window starts with everything on and may be confirmed in any state; one
// that forces acceptance starts with everything off and confirms only once all three are on.

#include <vector>

#include "halvex/consent/hx_gdpr_display_abstract.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

namespace halvex {

class HXGdprDisplaySimple : public HXGDPRDisplayAbstract {
 public:
  engine::Button* confirmChoicesButton = nullptr;
  engine::Toggle* acceptTargetedAdvertising = nullptr;
  engine::Toggle* acceptAnalytics = nullptr;
  engine::Toggle* isAboveAgeLimit = nullptr;

  bool CanConfirm() const;

 protected:
  void SetUp() override;
  // The window with settings also shows its overlay while the button cannot be used.
  virtual void RefreshConfirm();

 private:
  std::vector<engine::Subscription> controls_;
};

}  // namespace halvex
