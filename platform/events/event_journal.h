#pragma once
// The record of what the outside services were told: one JSON line per event in events.jsonl in the
// data folder (0600), appended in memory during the frame and written once at its end, rotated when it
// grows past a size. A black-box run reads this file to see what analytics and attribution received.
// Without a folder (tests) the lines stay in memory.

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/text/date_time.h"
#include "platform/events/service_event.h"

namespace platform {

class EventJournal {
 public:
  static constexpr size_t kDefaultMaxBytes = size_t{4} * 1024 * 1024;
  static constexpr int kDefaultKeptFiles = 2;
  static constexpr const char* kFileName = "events.jsonl";

  // `folder` empty: in memory only. `clock` stamps each line (UTC); without one lines carry no time.
  explicit EventJournal(std::filesystem::path folder = {}, std::function<engine::DateTime()> clock = {},
                        size_t maxBytes = kDefaultMaxBytes, int keptFiles = kDefaultKeptFiles);
  ~EventJournal();
  EventJournal(const EventJournal&) = delete;
  EventJournal& operator=(const EventJournal&) = delete;

  void Append(const ServiceEvent& event);
  // Writes the lines of this frame. A failed write is logged once and the lines are kept for the next
  // try (up to a bound), so a full disk loses nothing it can avoid losing.
  void Flush();

  // The latest lines appended, at most kKeptLines of them (tests and the driver read these; a session
  // of hours must not keep every line it ever wrote).
  static constexpr size_t kKeptLines = 2048;
  const std::deque<std::string>& Lines() const { return lines_; }
  std::filesystem::path FilePath() const { return folder_.empty() ? folder_ : folder_ / kFileName; }

 private:
  void Rotate();

  std::filesystem::path folder_;
  std::function<engine::DateTime()> clock_;
  size_t maxBytes_;
  int keptFiles_;
  std::deque<std::string> lines_;
  std::string pending_;
  bool failedOnce_ = false;
};

}  // namespace platform
