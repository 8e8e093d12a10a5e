#pragma once
// The game's door to the player's consent: what was accepted, where the player is, and showing the
// consent again (from the options). Nothing that goes wrong inside reaches the caller.

#include <string>

#include "engine/event/event.h"
#include "halvex/consent/hx_gdpr_status.h"
#include "halvex/utils/localisation_utils.h"

namespace halvex {

class HXUserConsent {
 public:
  // Null when no engine runs.
  static engine::Event<>* OnComplete();
  // Nothing accepted while no privacy-law step runs.
  static HXGDPRStatus GdprStatus();
  static bool IsAttCompliant();
  static bool HasFullConsent();
  static bool IsIABCompliant();
  static std::string ConsentString();
  static LocationRecord Location();
  static void ShowGDPR();
  static void ShowATT();
};

}  // namespace halvex
