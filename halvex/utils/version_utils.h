#pragma once
// Compares application versions such as "1.2.10" and "1.2.9" part by part as numbers. It is fed remote
// values ("HXVersionToBeUpdated"), so any text is accepted: a missing part counts as 0 and a part's
// non-digit tail ("0-beta") is ignored, never an error.

#include <string_view>

namespace halvex {

enum class CompareVersionResult { Equal = 0, FirstIsGreater = 1, SecondIsGreater = 2 };

struct VersionUtils {
  static CompareVersionResult CompareVersions(std::string_view first, std::string_view second);
};

}  // namespace halvex
