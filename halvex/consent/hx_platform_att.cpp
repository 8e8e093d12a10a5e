/*
 * Completes the tracking step at once, setting the manager's flag first so that whoever reacts to
 * the completion finds it authorized.
 */
#include "halvex/consent/hx_platform_att.h"

namespace halvex {

void HXPlatformATT::InitializeCallbacks() {
  InitWithoutTimer();
  HXModule::InitializeCallbacks();  // starts with the tracking manager
}

void HXPlatformATT::InitializeModule() {
  Log("Current platform : Android - No need for ATT");
  if (HXATTManager* manager = HXATTManager::Existing()) manager->isATTCompliant = true;
  InitializationComplete(true);
}

}  // namespace halvex
