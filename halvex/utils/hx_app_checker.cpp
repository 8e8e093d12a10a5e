/*
 * Looks an identifier up in the current platform's settings and logs the outcome; without a
 * platform the answer is no.
 */
#include "halvex/utils/hx_app_checker.h"

#include <algorithm>

#include "engine/log/log.h"
#include "platform/platform.h"

namespace halvex {

bool HXAppChecker::IsAppInstalled(std::string_view identifier) {
  const platform::Platform* p = platform::Platform::Current();
  if (p == nullptr) {
    engine::Log::Info("[DebugMode] Failed to check app installation: no platform");
    return false;
  }
  const auto apps = p->settings().InstalledApps();
  // Whole identifiers are compared: "com.halvex" does not match a listed "com.halvex.qa".
  const bool installed = std::find(apps.begin(), apps.end(), identifier) != apps.end();
  engine::Log::Info("[DebugMode] App is installed: {}", installed ? "True" : "False");
  return installed;
}

}  // namespace halvex
