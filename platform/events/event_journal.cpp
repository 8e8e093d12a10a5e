#include "platform/events/event_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <type_traits>
#include <variant>

#include "engine/log/log.h"
#include "engine/store/own_file.h"
#include "engine/text/utf8.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

// Lines that could not be written are kept up to this much, then the oldest go.
constexpr size_t kMaxPendingBytes = size_t{1} * 1024 * 1024;

// A text as the JSON library writes it (no \u escapes beyond control bytes, UTF-8 kept): quotes,
// backslashes and control bytes escaped. Broken UTF-8 (a name from a network answer) is rare and goes
// through the library's own replacement, so such a line reads exactly as it always did.
void AppendString(std::string& out, std::string_view text) {
  if (!engine::IsValidUtf8(text)) {
    out += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          fmt::format_to(std::back_inserter(out), "\\u{:04x}", static_cast<unsigned>(c));
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// Doubles as the JSON library prints them (shortest form that reads back, "1.0" for whole numbers);
// JSON has no NaN or infinity, so those are null.
void AppendDouble(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  std::array<char, 64> digits{};
  const char* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), value);
  out.append(digits.data(), static_cast<size_t>(end - digits.data()));
}

void AppendValue(std::string& out, const ServiceValue& value) {
  std::visit(
      [&out](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) {
          out += v ? "true" : "false";
        } else if constexpr (std::is_same_v<T, long long>) {
          fmt::format_to(std::back_inserter(out), "{}", v);
        } else if constexpr (std::is_same_v<T, double>) {
          AppendDouble(out, v);
        } else {
          AppendString(out, v);
        }
      },
      value);
}

void AppendKey(std::string& out, std::string_view key) {
  AppendString(out, key);
  out += ':';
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
    : folder_(std::move(folder)),
      filePath_(folder_.empty() ? folder_ : folder_ / kFileName),
      clock_(std::move(clock)),
      maxBytes_(maxBytes),
      keptFiles_(keptFiles) {}

EventJournal::~EventJournal() {
  Flush();
}

// {"time":…,"service":…,"kind":…,"name":…,"value":…,"fields":{…}}, the keys in that order. A field
// named twice keeps its first place and its last value, as a JSON object would.
void EventJournal::WriteLine(const ServiceEvent& event, std::string_view service) {
  std::string& out = line_;
  out.clear();
  out += '{';
  if (clock_) {
    AppendKey(out, "time");
    out += '"';
    clock_().AppendIso8601(out);
    out += "\",";
  }
  AppendKey(out, "service");
  AppendString(out, service);
  out += ',';
  AppendKey(out, "kind");
  AppendString(out, event.kind);
  out += ',';
  AppendKey(out, "name");
  AppendString(out, event.name);
  if (event.value) {
    out += ',';
    AppendKey(out, "value");
    AppendDouble(out, *event.value);
  }
  const auto& fields = event.fields;
  if (!fields.empty()) {
    out += ',';
    AppendKey(out, "fields");
    out += '{';
    bool first = true;
    for (size_t i = 0; i < fields.size(); ++i) {
      const std::string& name = fields[i].first;
      bool seen = false;
      for (size_t j = 0; j < i && !seen; ++j) seen = fields[j].first == name;
      if (seen) continue;
      size_t last = i;
      for (size_t k = i + 1; k < fields.size(); ++k) {
        if (fields[k].first == name) last = k;
      }
      if (!first) out += ',';
      first = false;
      AppendKey(out, name);
      AppendValue(out, fields[last].second);
    }
    out += '}';
  }
  out += '}';
}

void EventJournal::Append(const ServiceEvent& event, std::string_view service) {
  WriteLine(event, service);
  if (folder_.empty()) {
    if (lines_.size() == kKeptLines) lines_.pop_front();
    lines_.push_back(line_);
    return;
  }
  pending_ += line_;
  pending_ += '\n';
  if (pending_.size() > kMaxPendingBytes) {
    const size_t cut = pending_.find('\n', pending_.size() - kMaxPendingBytes);
    pending_.erase(0, cut == std::string::npos ? pending_.size() : cut + 1);
  }
}

std::vector<std::string> EventJournal::Lines() const {
  if (folder_.empty()) return {lines_.begin(), lines_.end()};
  std::vector<std::string> lines;
  std::ifstream file(filePath_);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  std::istringstream unwritten(pending_);
  for (std::string line; std::getline(unwritten, line);) lines.push_back(line);
  return lines;
}

void EventJournal::Rotate() {
  const std::filesystem::path& file = filePath_;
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
  std::string openError;
  const int fd = engine::OwnFile::Open(FilePath(), O_WRONLY | O_CREAT | O_APPEND, openError);
  bool ok = fd >= 0;
  if (ok) {
    // A file made by an older build or another tool may be open to others; it is ours alone.
    ::fchmod(fd, 0600);
    ok = WriteAll(fd, pending_);
    if (::close(fd) != 0) ok = false;
    if (!ok) openError = fmt::format("cannot write {}: {}", FilePath().string(), std::strerror(errno));
  }
  if (ok) {
    pending_.clear();
    failedOnce_ = false;
    return;
  }
  if (!failedOnce_) {
    engine::Log::Warning("[PLATFORM] {}; the events are kept and written later", openError);
    failedOnce_ = true;
  }
}

}  // namespace platform
