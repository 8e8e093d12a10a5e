#pragma once
// The consent window with two frames: the first offers "agree" (everything accepted at once) or the
// settings; the second holds the simple window's toggles and confirm button. An overlay lies over the
// confirm button exactly while it cannot be used.

#include <vector>

#include "halvex/consent/hx_gdpr_display_simple.h"

namespace engine {
class Node;
}

namespace halvex {

class HXGdprDisplaySimpleWithSettings : public HXGdprDisplaySimple {
 public:
  engine::Node* confirmButtonOverlay = nullptr;
  engine::Node* firstFrame = nullptr;
  engine::Node* secondFrame = nullptr;
  engine::Button* AgreeButton = nullptr;
  engine::Button* SettingsButton = nullptr;

 protected:
  void SetUp() override;
  void RefreshConfirm() override;

 private:
  std::vector<engine::Subscription> frames_;
};

}  // namespace halvex
