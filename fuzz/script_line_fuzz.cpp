// Script lines of the headless driver and of the window (`screenshot FILE`): any line runs, or is
// answered with an error line, against a running game, never a crash. Commands that only spend game
// time in bulk (wait, frames, until, restart) are left out so each input stays fast; the game's state
// carries over from input to input, as in a long script.
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "desktop/app/script_line.h"
#include "driver/driver.h"
#include "fuzz/quiet_log.h"

namespace {

game::Driver& Running() {
  static std::unique_ptr<game::Driver> driver = [] {
    game::DriverOptions options;
    options.now = "2024-03-07T12:00:00Z";
    options.tzOffsetMinutes = 0;
    options.culture = "en-US";
    options.deviceLanguage = "English";
    options.startInGame = true;
    std::string error;
    auto created = game::Driver::Create(options, error);
    if (!created) std::abort();
    return created;
  }();
  return *driver;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  (void)desktop::ParseScreenshotLine(line);
  if (line.find('\n') != std::string_view::npos) return 0;  // one line a time, as the readers split them
  std::string_view word = line.substr(line.find_first_not_of(" \t\r\f\v") == std::string_view::npos
                                          ? line.size()
                                          : line.find_first_not_of(" \t\r\f\v"));
  word = word.substr(0, word.find_first_of(" \t\r\f\v"));
  for (std::string_view slow : {"wait", "frames", "until", "restart"}) {
    if (word == slow) return 0;
  }
  game::Driver& driver = Running();
  if (!driver.running()) std::abort();
  std::ostringstream out;
  driver.Execute(line, out);
  return 0;
}
