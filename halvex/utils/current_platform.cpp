#include "halvex/utils/current_platform.h"

#include <vector>

namespace halvex {

std::string CurrentPlatform::GetOsVersion(std::string_view operatingSystem) {
  std::string_view head = operatingSystem.substr(0, operatingSystem.find('/'));
  // Split at each space, as the description is written; empty words count as words.
  std::vector<std::string_view> words;
  while (true) {
    const size_t space = head.find(' ');
    words.push_back(head.substr(0, space));
    if (space == std::string_view::npos) break;
    head.remove_prefix(space + 1);
  }
  return words.size() >= 3 ? std::string(words[2]) : std::string();
}

}  // namespace halvex
