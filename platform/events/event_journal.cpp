#include "platform/events/event_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/log/log.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

// Lines that could not be written are kept up to this much, then the oldest go.
constexpr size_t kMaxPendingBytes = size_t{1} * 1024 * 1024;

Json ToJson(const ServiceValue& value) {
  return std::visit(
      [](const auto& v) -> Json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, double>) {
          return std::isfinite(v) ? Json(v) : Json(nullptr);
        } else {
          return Json(v);
        }
      },
      value);
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

EventJournal::EventJournal(std::filesystem::path folder, std::function<engine::DateTime()> clock,
                           size_t maxBytes, int keptFiles)
    : folder_(std::move(folder)), clock_(std::move(clock)), maxBytes_(maxBytes), keptFiles_(keptFiles) {}

EventJournal::~EventJournal() {
  Flush();
}

void EventJournal::Append(const ServiceEvent& event) {
  Json line = Json::object();
  if (clock_) line["time"] = clock_().ToIso8601();
  line["service"] = event.service;
  line["kind"] = event.kind;
  line["name"] = event.name;
  if (event.value) line["value"] = std::isfinite(*event.value) ? Json(*event.value) : Json(nullptr);
  if (!event.fields.empty()) {
    Json fields = Json::object();
    for (const auto& [name, value] : event.fields) fields[name] = ToJson(value);
    line["fields"] = std::move(fields);
  }
  // Names and fields come from the game and from answers of the network: a broken byte must not
  // lose the line.
  std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (!folder_.empty()) {
    pending_ += text;
    pending_ += '\n';
    if (pending_.size() > kMaxPendingBytes) {
      const size_t cut = pending_.find('\n', pending_.size() - kMaxPendingBytes);
      pending_.erase(0, cut == std::string::npos ? pending_.size() : cut + 1);
    }
  }
  if (lines_.size() == kKeptLines) lines_.pop_front();
  lines_.push_back(std::move(text));
}

void EventJournal::Rotate() {
  const std::filesystem::path file = FilePath();
  std::error_code ignored;
  const auto size = std::filesystem::file_size(file, ignored);
  if (ignored || size + pending_.size() <= maxBytes_) return;
  // events.jsonl -> events.1.jsonl -> events.2.jsonl ...; the oldest beyond keptFiles_ goes.
  auto numbered = [&](int n) { return folder_ / ("events." + std::to_string(n) + ".jsonl"); };
  std::filesystem::remove(numbered(keptFiles_), ignored);
  for (int n = keptFiles_ - 1; n >= 1; --n) std::filesystem::rename(numbered(n), numbered(n + 1), ignored);
  if (keptFiles_ >= 1) {
    std::filesystem::rename(file, numbered(1), ignored);
  } else {
    std::filesystem::remove(file, ignored);
  }
}

void EventJournal::Flush() {
  if (folder_.empty() || pending_.empty()) return;
  std::error_code created;
  std::filesystem::create_directories(folder_, created);
  Rotate();
  const int fd = ::open(FilePath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  bool ok = fd >= 0;
  if (ok) {
    // A file made by an older build or another tool may be open to others; it is ours alone.
    ::fchmod(fd, 0600);
    ok = WriteAll(fd, pending_);
    ok = ::close(fd) == 0 && ok;
  }
  if (ok) {
    pending_.clear();
    failedOnce_ = false;
    return;
  }
  if (!failedOnce_) {
    engine::Log::Warning("[PLATFORM] Cannot write {}: {}; the events are kept and written later",
                         FilePath().string(), std::strerror(errno));
    failedOnce_ = true;
  }
}

}  // namespace platform
