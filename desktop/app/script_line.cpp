#include "desktop/app/script_line.h"

#include <cctype>

namespace desktop {
namespace {

bool Space(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::optional<ScreenshotCommand> ParseScreenshotLine(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && Space(line[i])) ++i;
  constexpr std::string_view kCommand = "screenshot";
  if (line.substr(i, kCommand.size()) != kCommand) return std::nullopt;
  i += kCommand.size();
  if (i < line.size() && !Space(line[i])) return std::nullopt;  // "screenshots" is some other command
  // The path runs to the first word that opens a comment.
  std::string_view rest = line.substr(i);
  for (size_t at = 0; at < rest.size(); ++at) {
    if (rest[at] == '#' && (at == 0 || Space(rest[at - 1]))) {
      rest = rest.substr(0, at);
      break;
    }
  }
  while (!rest.empty() && Space(rest.front())) rest.remove_prefix(1);
  while (!rest.empty() && Space(rest.back())) rest.remove_suffix(1);
  return ScreenshotCommand{std::string(rest)};
}

}  // namespace desktop
