/*
 * Carries each log line from a caller to every attached destination, and lets a caller read lines
 * back from memory. A line goes to Write, which masks registered secrets in a scratch copy and
 * hands the result to one logger; that logger's fan-out sink passes it to the console, the open
 * log file and any live captures. All of them hang off one lazily built state object, where a
 * mutex guards the secrets and atomic loads and stores guard the file pointer. Captures attach on
 * construction and detach on destruction, so they see just the lines written in between.
 */
#include "engine/log/log.h"

#include <spdlog/sinks/ansicolor_sink.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <mutex>

#include "engine/log/log_file_sink.h"

namespace engine {
namespace {

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return spdlog::level::debug;
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
    case LogLevel::Critical:
      return spdlog::level::critical;
  }
  return spdlog::level::info;
}

// Lossy on purpose: trace folds into Debug, and whatever has no counterpart here becomes Info.
LogLevel FromSpd(spdlog::level::level_enum level) {
  switch (level) {
    case spdlog::level::trace:
    case spdlog::level::debug:
      return LogLevel::Debug;
    case spdlog::level::warn:
      return LogLevel::Warning;
    case spdlog::level::err:
      return LogLevel::Error;
    case spdlog::level::critical:
      return LogLevel::Critical;
    default:
      return LogLevel::Info;
  }
}

// Everything the logger owns. Built on first use so that logging from static initialisers works.
struct LogState {
  // Must stay declared before the logger, whose initialiser takes it; members are initialised in
  // declaration order.
  std::shared_ptr<spdlog::sinks::dist_sink_mt> fanout = std::make_shared<spdlog::sinks::dist_sink_mt>();
  std::shared_ptr<spdlog::sinks::ansicolor_stderr_sink_mt> console =
      std::make_shared<spdlog::sinks::ansicolor_stderr_sink_mt>();
  std::shared_ptr<LogFileSink> file;
  std::shared_ptr<spdlog::logger> logger = std::make_shared<spdlog::logger>("arenhold", fanout);
  std::mutex secretsMutex;
  std::vector<std::string> secrets;

  LogState() {
    console->set_pattern("[%H:%M:%S.%e] %^%l%$ %v");
    // The logger lets debug lines through and the console holds them back, so by default they
    // still reach the file and captures.
    console->set_level(spdlog::level::info);
    fanout->add_sink(console);
    logger->set_level(spdlog::level::debug);
    logger->flush_on(spdlog::level::warn);
  }
};

// A function-local static is built once, on the first call, even when several threads arrive
// together.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

std::string_view ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::Critical:
      return "critical";
  }
  return "info";
}

namespace {

bool IsWordCharacter(char c) {
  // The cast matters: isalnum is undefined for negative values, which plain char can give for
  // UTF-8 bytes. Underscore is not a word character here, so a short secret beside one is still
  // masked.
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// A long secret is masked wherever it occurs. A short one ("e") would take every occurrence of its
// letters with it and make the log unreadable: it is masked only where it stands as a word of its own,
// which is how a key or a token appears in a line (after "=", between blanks, in quotes).
void MaskSecret(std::string& text, const std::string& secret) {
  const bool wholeWordsOnly = secret.size() < Log::kShortSecret;
  for (size_t at = text.find(secret); at != std::string::npos;) {
    const size_t end = at + secret.size();
    // The start and end of the text count as word borders. With the secret "e", "e=e the" becomes
    // "***=*** the": the last "e" follows "h" and stays.
    if (wholeWordsOnly &&
        ((at > 0 && IsWordCharacter(text[at - 1])) || (end < text.size() && IsWordCharacter(text[end])))) {
      at = text.find(secret, at + 1);
      continue;
    }
    text.replace(at, secret.size(), "***");
    // Resumes behind the three asterisks just written, so a secret made of asterisks cannot match
    // its own mask forever.
    at = text.find(secret, at + 3);
  }
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  ScratchText scratch;
  std::string& masked = scratch.text();
  {
    // Held only while masking. The view then points into the scratch text, which lives until the
    // function returns, so the sinks run without this lock.
    std::lock_guard lock(state.secretsMutex);
    if (!state.secrets.empty()) {
      masked.assign(text);
      for (const std::string& secret : state.secrets) MaskSecret(masked, secret);
      text = masked;
    }
  }
  // The string view overload logs the text as it is, so braces in an already formatted line are
  // not parsed again.
  state.logger->log(ToSpd(level), spdlog::string_view_t(text.data(), text.size()));
  // Said once, after the line that failed and outside the sinks' locks; later failures are only
  // counted (CloseFile gives the total).
  if (std::shared_ptr<LogFileSink> file = std::atomic_load(&state.file)) {
    // An atomic read keeps the usual path cheap; the sink's reason mutex is taken only once
    // something has failed.
    if (file->failures() > 0) {
      if (const std::string reason = file->TakeFirstFailure(); !reason.empty()) {
        state.logger->log(spdlog::level::warn,
                          "[LOG] Writing the log file {} failed ({}); the game plays on "
                          "and counts the lines it cannot write",
                          file->file().string(), reason);
      }
    }
  }
}

void Log::SetConsole(bool on, LogLevel minimum) {
  State().console->set_level(on ? ToSpd(minimum) : spdlog::level::off);
}

void Log::OpenFile(const std::filesystem::path& folder) {
  LogState& state = State();
  // Detaches the previous file first, so at most one file set here receives lines; reopening also
  // starts a fresh failure count.
  CloseFile();
  auto file = std::make_shared<LogFileSink>(folder);
  std::atomic_store(&state.file, file);
  state.fanout->add_sink(file);
}

void Log::CloseFile() {
  LogState& state = State();
  std::shared_ptr<LogFileSink> file = std::atomic_load(&state.file);
  if (!file) return;
  // Detached before the total is logged, so that warning goes to the remaining sinks and not to
  // the file that failed. The local pointer keeps the sink alive for its count and path.
  state.fanout->remove_sink(file);
  std::atomic_store(&state.file, std::shared_ptr<LogFileSink>());
  if (const size_t lost = file->failures(); lost > 0) {
    Log::Warning("[LOG] {} log lines could not be written to {}", lost, file->file().string());
  }
}

size_t Log::FileFailures() {
  std::shared_ptr<LogFileSink> file = std::atomic_load(&State().file);
  return file ? file->failures() : 0;
}

void Log::AddSecret(std::string_view secret) {
  if (secret.empty()) return;
  LogState& state = State();
  std::lock_guard lock(state.secretsMutex);
  if (std::find(state.secrets.begin(), state.secrets.end(), secret) == state.secrets.end())
    state.secrets.emplace_back(secret);
}

void Log::ClearSecrets() {
  LogState& state = State();
  std::lock_guard lock(state.secretsMutex);
  state.secrets.clear();
}

struct LogCapture::Sink : spdlog::sinks::base_sink<std::mutex> {
  std::deque<LogLine> lines;
  // Index of the first line Take has not returned yet; never larger than lines.size().
  size_t taken = 0;

 protected:
  // Called by base_sink with its mutex held. The payload is copied because the message only views
  // the caller's text.
  void sink_it_(const spdlog::details::log_msg& msg) override {
    if (lines.size() == kMaxLines) {
      lines.pop_front();
      // Dropping the front shifts every index down by one, so the mark moves too. At 0 the dropped
      // line was itself untaken and is lost to Take.
      if (taken > 0) --taken;
    }
    lines.push_back({FromSpd(msg.level), std::string(msg.payload.data(), msg.payload.size())});
  }
  void flush_() override {}

 public:
  // Exposes the mutex base_sink locks around sink_it_, so readers and writers of the lines share
  // one lock.
  std::mutex& Mutex() { return mutex_; }
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
  State().fanout->add_sink(sink_);
}

LogCapture::~LogCapture() {
  // The fan-out holds its own reference, so without this the sink would go on collecting after the
  // capture is gone.
  State().fanout->remove_sink(sink_);
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(sink_->Mutex());
  return {sink_->lines.begin(), sink_->lines.end()};
}

std::vector<LogLine> LogCapture::Take() {
  std::lock_guard lock(sink_->Mutex());
  std::vector<LogLine> fresh(sink_->lines.begin() + static_cast<std::ptrdiff_t>(sink_->taken),
                             sink_->lines.end());
  // Moves the mark to the end and leaves the lines in place, so Lines, Count and Contains still
  // see them.
  sink_->taken = sink_->lines.size();
  return fresh;
}

bool LogCapture::Contains(std::string_view fragment) const {
  return Count(fragment) > 0;
}

// Counts matching lines, not occurrences: a line holding the fragment twice adds one.
size_t LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(sink_->Mutex());
  return static_cast<size_t>(std::count_if(sink_->lines.begin(), sink_->lines.end(), [&](const LogLine& l) {
    return l.text.find(fragment) != std::string::npos;
  }));
}

void LogCapture::Clear() {
  std::lock_guard lock(sink_->Mutex());
  sink_->lines.clear();
  sink_->taken = 0;
}

}  // namespace engine
