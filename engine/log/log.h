#pragma once
// The game's log: plain lines with the game's bracketed tags ("[REMOTE CONFIG] Config loaded").
// One process-wide logger fans out to the console, a rotating file in the data folder and, in tests,
// memory sinks. Registered secrets are masked before any sink sees a line.

#include <fmt/format.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/scratch_text.h"

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error, Critical };

std::string_view ToString(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Write(LogLevel level, std::string_view text);

  template <typename... A>
  static void Debug(fmt::format_string<A...> f, A&&... a) {
    Format(LogLevel::Debug, f, std::forward<A>(a)...);
  }
  template <typename... A>
  static void Info(fmt::format_string<A...> f, A&&... a) {
    Format(LogLevel::Info, f, std::forward<A>(a)...);
  }
  template <typename... A>
  static void Warning(fmt::format_string<A...> f, A&&... a) {
    Format(LogLevel::Warning, f, std::forward<A>(a)...);
  }
  template <typename... A>
  static void Error(fmt::format_string<A...> f, A&&... a) {
    Format(LogLevel::Error, f, std::forward<A>(a)...);
  }
  template <typename... A>
  static void Critical(fmt::format_string<A...> f, A&&... a) {
    Format(LogLevel::Critical, f, std::forward<A>(a)...);
  }

  // Formatted into a reused buffer: a line costs no allocation once warm.
  template <typename... A>
  static void Format(LogLevel level, fmt::format_string<A...> f, A&&... a) {
    ScratchText line;
    fmt::format_to(std::back_inserter(line.text()), f, std::forward<A>(a)...);
    Write(level, line.text());
  }

  // Console output (stderr). On by default; tests and the driver switch it off to keep output clean.
  static void SetConsole(bool on, LogLevel minimum = LogLevel::Info);
  // A rotating file (1 MiB x 3) in `folder` (made 0700), named arenhold.log (0600). Lines that cannot be
  // written (a full disk, a folder that went away) are counted, never thrown: the first failure is one
  // warning line on the other sinks, and CloseFile gives the total.
  static void OpenFile(const std::filesystem::path& folder);
  static void CloseFile();
  // Lines the open log file could not take so far.
  static size_t FileFailures();

  // Values that must never appear in a log line (API key, signing secret, tokens). Each occurrence is
  // replaced with "***"; one shorter than kShortSecret characters only where it stands as a word of
  // its own, so a one-letter key does not blank out every word. Empty values are ignored.
  static constexpr size_t kShortSecret = 8;
  static void AddSecret(std::string_view secret);
  static void ClearSecrets();
};

// Collects the lines written while it lives, the latest kMaxLines of them (a simulated day must not
// keep every line in memory). Tests read it; the headless driver's `log` command too.
class LogCapture {
 public:
  static constexpr size_t kMaxLines = 100000;

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  // The lines since the last Take(), removing them.
  std::vector<LogLine> Take();
  bool Contains(std::string_view fragment) const;
  size_t Count(std::string_view fragment) const;
  void Clear();

  struct Sink;

 private:
  std::shared_ptr<Sink> sink_;
};

}  // namespace engine
