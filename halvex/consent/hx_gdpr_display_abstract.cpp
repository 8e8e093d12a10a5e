/*
 * Hides, shows and confirms a consent window by switching its node, and hands the answer to
 * whoever subscribed.
 */
#include "halvex/consent/hx_gdpr_display_abstract.h"

#include "engine/scene/node.h"

namespace halvex {

void HXGDPRDisplayAbstract::Prepare() {
  node().SetActive(false);
  SetUp();
}

void HXGDPRDisplayAbstract::ShowWindow() {
  node().SetActive(true);
}

void HXGDPRDisplayAbstract::ValidateGDPR() {
  node().SetActive(false);
  // Listeners get a copy, since one of them may destroy this window.
  const HXGDPRStatus answer = status;
  OnValidated.Raise(answer);
}

}  // namespace halvex
