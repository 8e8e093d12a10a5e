#pragma once
// The one reading of a number written as text in the remote configuration (an answer, the cache, a
// designer's default). The same text means the same number in every culture of the device, because it
// was written by the service or a designer, not by this player: blanks group digits, the last of "."
// and "," that appears is the decimal mark when both appear, a single mark is the decimal one, and
// repeated marks group thousands. What could be read two ways ("2,500": 2500 or 2.5?) or groups its
// digits wrongly is refused with a reason, so the value check and the getters never disagree.

#include <optional>
#include <string>
#include <string_view>

namespace halvex {

struct HXRemoteNumber {
  static std::optional<double> Read(std::string_view text, std::string* reason = nullptr);
};

}  // namespace halvex
