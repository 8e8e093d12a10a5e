/*
 * Runs the shared address check, then records the address even when `openSucceeds` is false.
 */
#include "engine/device/scripted_device.h"

namespace engine {

bool ScriptedDevice::OpenUrl(std::string_view url) {
  if (!AcceptUrl(url)) return false;
  openedUrls.emplace_back(url);
  return openSucceeds;
}

}  // namespace engine
