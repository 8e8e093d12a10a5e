/*
 * Records an accepted address before answering, even when openSucceeds is false.
 */
#include "engine/device/test_device.h"

namespace engine {

bool TestDevice::OpenUrl(std::string_view url) {
  if (!AcceptUrl(url)) return false;
  openedUrls.emplace_back(url);
  return openSucceeds;
}

}  // namespace engine
