#pragma once
// The QA console's side that the rest of the SDK asks about: whether the console is to start on this
// machine (the maker's QA companion app is installed, or the main settings ask for it), whether the
// run uses the tester's chosen variables, and those variables as the answer the remote configuration
// takes instead of a request.

#include <string>

namespace halvex {

class HXQAModeConsole {
 public:
  static constexpr const char* kCompanionApp = "com.halvex.qa";

  static bool ShouldStartQAMode();
  // ShouldStartQAMode and a mode was chosen.
  static bool IsInQAMode();
  // The enabled-variables file ("[]" when absent).
  static std::string GetRCVariablesSetting();
};

}  // namespace halvex
