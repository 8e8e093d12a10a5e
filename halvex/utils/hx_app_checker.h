#pragma once
// Whether another app is installed on this machine. The desktop has no package query, so the
// answer comes from the settings' list of installed apps ("installed_apps").

#include <string_view>

namespace halvex {

struct HXAppChecker {
  static bool IsAppInstalled(std::string_view identifier);
};

}  // namespace halvex
