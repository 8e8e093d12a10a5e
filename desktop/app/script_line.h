#pragma once
// The one script command only a window can answer: `screenshot FILE.png` saves the frame as drawn.
// Every other line goes to the headless driver unchanged.

#include <optional>
#include <string>
#include <string_view>

namespace desktop {

struct ScreenshotCommand {
  std::string path;  // empty when the command lacks its file (a usage error)
};

// Null when `line` is not a screenshot command. The file is the rest of the line, so it may hold
// spaces; a word starting with '#' starts a comment, as in every driver command.
std::optional<ScreenshotCommand> ParseScreenshotLine(std::string_view line);

}  // namespace desktop
