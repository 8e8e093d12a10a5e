#include "platform/events/event_journal.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <type_traits>
#include <variant>

#include "engine/log/log.h"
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

// Doubles in the JSON library's layout: the shortest digits that read back to the same double, plain
// from 1e-5 up to 15 integer digits ("1.0" for whole numbers, "0.0001", "123456.789"), otherwise
// scientific with at least two exponent digits ("1e+16", "1.5e-07"). JSON has no NaN or infinity, so
// those are null.
void AppendDouble(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  if (std::signbit(value)) {
    out += '-';
    value = -value;
  }
  if (value == 0) {
    out += "0.0";
    return;
  }
  // "d.ddde±x": the significant digits without the point, and the exponent.
  std::array<char, 32> scientific{};
  const char* end = std::to_chars(scientific.data(), scientific.data() + scientific.size(), value,
                                  std::chars_format::scientific)
                        .ptr;
  const std::string_view text(scientific.data(), static_cast<size_t>(end - scientific.data()));
  const size_t e = text.find('e');
  std::array<char, 20> digitBuffer{};
  size_t k = 0;
  for (size_t i = 0; i < e; ++i) {
    if (text[i] != '.') digitBuffer[k++] = text[i];
  }
  const std::string_view digits(digitBuffer.data(), k);
  int exponent = 0;
  std::from_chars(text.data() + e + 2, text.data() + text.size(), exponent);
  if (text[e + 1] == '-') exponent = -exponent;
  // The point sits after `n` digits: value = 0.digits * 10^n.
  const int n = exponent + 1;
  const int len = static_cast<int>(k);
  constexpr int kMaxPlain = 15, kMinPlain = -4;
  if (len <= n && n <= kMaxPlain) {
    out += digits;
    out.append(static_cast<size_t>(n - len), '0');
    out += ".0";
  } else if (0 < n && n <= kMaxPlain) {
    out += digits.substr(0, static_cast<size_t>(n));
    out += '.';
    out += digits.substr(static_cast<size_t>(n));
  } else if (kMinPlain < n && n <= 0) {
    out += "0.";
    out.append(static_cast<size_t>(-n), '0');
    out += digits;
  } else {
    out += digits[0];
    if (len > 1) {
      out += '.';
      out += digits.substr(1);
    }
    fmt::format_to(std::back_inserter(out), "e{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
  }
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

}  // namespace

EventJournal::EventJournal(std::filesystem::path folder, std::function<engine::DateTime()> clock,
                           size_t maxBytes, int keptFiles)
    : folder_(std::move(folder)),
      filePath_(folder_.empty() ? folder_ : folder_ / kFileName),
      clock_(std::move(clock)),
      file_(filePath_, maxBytes, keptFiles, engine::RotatingFile::NumberBeforeExtension) {}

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

void EventJournal::Flush() {
  if (folder_.empty() || pending_.empty()) return;
  std::error_code created;
  std::filesystem::create_directories(folder_, created);
  // Opened for each frame's lines only, so a tool that moves or removes the file between frames
  // finds it again at the next frame.
  int error = file_.Append(pending_);
  const int closed = file_.Close();
  if (error == 0) error = closed;
  const bool ok = error == 0;
  if (ok) {
    pending_.clear();
    failedOnce_ = false;
    return;
  }
  if (!failedOnce_) {
    engine::Log::Warning("[PLATFORM] Cannot write {}: {}; the events are kept and written later",
                         FilePath().string(), engine::RotatingFile::Describe(error));
    failedOnce_ = true;
  }
}

}  // namespace platform
