#pragma once
// The record of what the outside services were told: one JSON line per event in events.jsonl in the
// data folder (0600), appended in memory during the frame and written once at its end, rotated when it
// grows past a size. A black-box run reads this file to see what analytics and attribution received.
// Without a folder (tests) the latest lines stay in memory instead. Every event of a fight goes through
// here, so a line is written into reused buffers: once warm, an event costs no allocation.

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/rotating_file.h"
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

  void Append(const ServiceEvent& event) { Append(event, event.service); }
  // The event as told to `service` (a service stamps its own name without copying the event).
  void Append(const ServiceEvent& event, std::string_view service);
  // Writes the lines of this frame. A failed write is logged once and the lines are kept for the next
  // try (up to a bound), so a full disk loses nothing it can avoid losing.
  void Flush();

  // Without a folder, the latest lines appended, at most kKeptLines of them (a session of hours must
  // not keep every line it ever wrote); with one, the lines of the current file and those not written
  // yet. For tests and tools: it reads the file.
  static constexpr size_t kKeptLines = 2048;
  std::vector<std::string> Lines() const;
  const std::filesystem::path& FilePath() const { return filePath_; }

 private:
  void WriteLine(const ServiceEvent& event, std::string_view service);

  std::filesystem::path folder_;
  std::filesystem::path filePath_;
  std::function<engine::DateTime()> clock_;
  engine::RotatingFile file_;
  std::deque<std::string> lines_;  // without a folder only
  std::string line_;               // the line being written, reused
  std::string pending_;
  bool failedOnce_ = false;
};

}  // namespace platform
