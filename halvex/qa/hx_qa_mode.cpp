/*
 * Converts the QA mode to its text and back; unknown becomes empty text, and any unrecognised
 * text, matched case-sensitively, becomes unknown.
 */
#include "halvex/qa/hx_qa_mode.h"

namespace halvex {

std::string_view ToText(HXQAMode mode) {
  switch (mode) {
    case HXQAMode::auto_:
      return "auto";
    case HXQAMode::manual:
      return "manual";
    case HXQAMode::unknown:
      break;
  }
  return {};
}

HXQAMode QAModeFromText(std::string_view text) {
  if (text == "auto") return HXQAMode::auto_;
  if (text == "manual") return HXQAMode::manual;
  return HXQAMode::unknown;
}

}  // namespace halvex
