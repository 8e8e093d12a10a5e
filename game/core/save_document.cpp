#include "game/core/save_document.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/content/capped_json.h"
#include "engine/store/own_file.h"
#include "game/core/saved_value_checks.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// JSON holds no NaN or infinity: such a float is written as text, which the import reads back.
Json FloatJson(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  // The shortest text that reads back as this float, not the widened double's 17 digits.
  // Always with a point or an exponent, so it reads back as a number with a fraction: "-0" would
  // come back as the whole number 0 and lose its sign.
  std::string text = fmt::format("{}", value);
  // For example "5" becomes "5.0", while "0.1" and "1e+20" already carry a mark and stay as they
  // are.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  // Parsing 0.1f's text gives the double 0.1, which is printed as 0.1; widening the float itself
  // would print 0.10000000149011612.
  return Json::parse(text);
}

// A value as the error shows it: a line, however long or deep the value is.
std::string Shown(const Json& value) {
  constexpr size_t kShown = 40;
  if (value.is_array() || value.is_object()) return value.is_array() ? "a list" : "an object";
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > kShown) text = text.substr(0, kShown) + "...";
  return text;
}

// Reverses FloatJson. The three texts must match exactly, and `out` is left alone when the answer
// is false.
bool ReadFloat(const Json& value, float& out) {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (text == "nan")
      out = std::numeric_limits<float>::quiet_NaN();
    else if (text == "inf")
      out = std::numeric_limits<float>::infinity();
    else if (text == "-inf")
      out = -std::numeric_limits<float>::infinity();
    else
      return false;
    return true;
  }
  // A whole number such as 1 is accepted too, so a float typed by hand needs no point.
  if (!value.is_number()) return false;
  const double number = value.get<double>();
  // The largest float's shortest text reads back a little above it; anything that rounds to a finite
  // float is one (half a unit in the last place above the largest float is where infinity begins).
  static const double kLimit = static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
  // The limit is 2^128 - 2^103. 3.4028235e+38 lies below it and becomes the largest float, while
  // 1e39 is refused. The limit itself is refused because that tie rounds to infinity.
  if (!std::isfinite(number) || !(std::fabs(number) < kLimit)) return false;
  out = static_cast<float>(number);
  return true;
}

}  // namespace

std::string SaveDocument::Export(const engine::PrefStore& store) {
  Json values = Json::array();
  for (const engine::PrefEntry& entry : store.Entries()) {
    // The ordered JSON type keeps fields as they are added, so each line reads key, type, value.
    Json item{{"key", entry.key}};
    switch (entry.type) {
      case engine::PrefType::Int:
        item["type"] = "int";
        item["value"] = entry.intValue;
        break;
      case engine::PrefType::Float:
        item["type"] = "float";
        item["value"] = FloatJson(entry.floatValue);
        break;
      case engine::PrefType::String:
        item["type"] = "text";
        item["value"] = entry.stringValue;
        break;
    }
    values.push_back(std::move(item));
  }
  // One value a line, so two copies compare line by line. A broken byte in a saved text must not lose
  // the whole copy: it is replaced, as the driver prints it.
  auto dump = [](const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); };
  // The frame is put together by hand because dump would lay out either everything on one line or
  // every field on its own. Doubled braces print as one.
  std::string text = fmt::format("{{\n  \"format\": {},\n  \"version\": {},\n  \"values\": [",
                                 dump(Json(kFormat)), kVersion);
  // The separator goes before each value, so no comma is left after the last one, which JSON would
  // not allow.
  for (size_t i = 0; i < values.size(); ++i) text += (i == 0 ? "\n    " : ",\n    ") + dump(values[i]);
  text += values.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return text;
}

bool SaveDocument::Parse(std::string_view text, std::vector<engine::PrefEntry>& entries, std::string& error) {
  entries.clear();
  std::string refusal;
  const std::optional<Json> parsed = engine::ParseCappedJson<Json>(text, {kMaxBytes, 64, "key"}, refusal);
  if (!parsed) {
    if (refusal.starts_with("it is not JSON: ")) refusal = "it is not a JSON object: " + refusal.substr(16);
    error = refusal.starts_with("it ") ? "the document " + refusal.substr(3) : refusal;
    return false;
  }
  const Json& document = *parsed;
  if (!document.is_object()) {
    error = "the document is not a JSON object";
    return false;
  }
  const auto format = document.find("format");
  if (format == document.end() || *format != kFormat) {
    error = fmt::format("the document is not an {} (no \"format\": \"{}\")", kFormat, kFormat);
    return false;
  }
  const auto version = document.find("version");
  if (version == document.end() || !version->is_number_integer()) {
    error = "the document has no whole-number \"version\"";
    return false;
  }
  if (version->get<int64_t>() < 1 || version->get<int64_t>() > kVersion) {
    error = fmt::format("the document's version {} is not one this game reads (1 to {})",
                        version->get<int64_t>(), kVersion);
    return false;
  }
  const auto values = document.find("values");
  if (values == document.end() || !values->is_array()) {
    error = "the document has no \"values\" list";
    return false;
  }
  std::set<std::string, std::less<>> seen;
  for (size_t i = 0; i < values->size(); ++i) {
    const Json& item = (*values)[i];
    if (!item.is_object() || !item.contains("key") || !item["key"].is_string() || !item.contains("type") ||
        !item["type"].is_string() || !item.contains("value")) {
      error = fmt::format("value {} is not an object with a text \"key\", a \"type\" and a \"value\"", i + 1);
      return false;
    }
    engine::PrefEntry entry;
    entry.key = item["key"].get<std::string>();
    if (entry.key.empty()) {
      error = fmt::format("value {} has an empty key", i + 1);
      return false;
    }
    if (!seen.insert(entry.key).second) {
      error = fmt::format("{}: the key appears twice", entry.key);
      return false;
    }
    const std::string type = item["type"].get<std::string>();
    const Json& value = item["value"];
    if (type == "int") {
      entry.type = engine::PrefType::Int;
      if (!value.is_number_integer() || value.get<int64_t>() < std::numeric_limits<int>::min() ||
          value.get<int64_t>() > std::numeric_limits<int>::max()) {
        error = fmt::format("{}: {} is not a 32-bit whole number", entry.key, Shown(value));
        return false;
      }
      entry.intValue = static_cast<int>(value.get<int64_t>());
    } else if (type == "float") {
      entry.type = engine::PrefType::Float;
      if (!ReadFloat(value, entry.floatValue)) {
        error = fmt::format("{}: {} is not a single-precision number", entry.key, Shown(value));
        return false;
      }
    } else if (type == "text") {
      entry.type = engine::PrefType::String;
      if (!value.is_string()) {
        error = fmt::format("{}: {} is not text", entry.key, Shown(value));
        return false;
      }
      entry.stringValue = value.get<std::string>();
    } else {
      error = fmt::format("{}: the type \"{}\" is none of int, float, text", entry.key, type);
      return false;
    }
    if (std::string problem = SavedValueChecks::Problem(entry); !problem.empty()) {
      error = std::move(problem);
      return false;
    }
    entries.push_back(std::move(entry));
  }
  return true;
}

bool SaveDocument::Import(std::string_view text, engine::PrefStore& store, std::string& error) {
  std::vector<engine::PrefEntry> entries;
  if (!Parse(text, entries, error)) return false;
  // Keys the document does not hold go, then every value is written: one commit for all of it, so a
  // crash leaves the old save or the new one.
  std::set<std::string, std::less<>> keep;
  for (const engine::PrefEntry& entry : entries) keep.insert(entry.key);
  for (const engine::PrefEntry& old : store.Entries()) {
    if (!keep.contains(old.key)) store.DeleteKey(old.key);
  }
  for (const engine::PrefEntry& entry : entries) {
    switch (entry.type) {
      case engine::PrefType::Int:
        store.SetInt(entry.key, entry.intValue);
        break;
      case engine::PrefType::Float:
        store.SetFloat(entry.key, entry.floatValue);
        break;
      case engine::PrefType::String:
        store.SetString(entry.key, entry.stringValue);
        break;
    }
  }
  store.Save();
  return true;
}

bool SaveDocument::ExportToFile(const engine::PrefStore& store, const std::filesystem::path& file,
                                std::string& error) {
  // Only a new file or an earlier copy is replaced: a mistyped name must not put JSON over the store,
  // a settings file or anything else of the player's.
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(file, ec);
  if (std::filesystem::is_symlink(status)) {
    error = fmt::format("{} is a symbolic link; refusing to write through it", file.string());
    return false;
  }
  if (std::filesystem::exists(status)) {
    if (!std::filesystem::is_regular_file(status) || !IsEarlierCopy(file)) {
      error = fmt::format("{} exists and is not an earlier copy of a save; nothing was written over it",
                          file.string());
      return false;
    }
  }
  const std::string text = Export(store);
  const std::filesystem::path temporary = file.string() + ".partial";
  const int fd = engine::OwnFile::CreateTemporary(temporary, error);
  if (fd < 0) return false;
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  const bool synced = written == text.size() && ::fsync(fd) == 0;
  const int saved = errno;
  ::close(fd);
  if (!synced) {
    std::filesystem::remove(temporary, ec);
    error = fmt::format("cannot write {}: {}", file.string(), std::strerror(saved));
    return false;
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    error = fmt::format("cannot write {}: {}", file.string(), ec.message());
    return false;
  }
  return true;
}

bool SaveDocument::IsEarlierCopy(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::string text(kMaxBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  std::string ignored;
  const std::optional<Json> document = engine::ParseCappedJson<Json>(text, {kMaxBytes}, ignored);
  if (!document || !document->is_object()) return false;
  const auto format = document->find("format");
  return format != document->end() && *format == kFormat;
}

bool SaveDocument::ReadFile(const std::filesystem::path& file, std::string& text, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = fmt::format("cannot read {}", file.string());
    return false;
  }
  text.assign(kMaxBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  return true;
}

bool SaveDocument::ImportFromFile(const std::filesystem::path& file, engine::PrefStore& store,
                                  std::string& error) {
  std::string text;
  if (!ReadFile(file, text, error)) return false;
  if (!Import(text, store, error)) {
    error = fmt::format("{}: {}", file.string(), error);
    return false;
  }
  return true;
}

}  // namespace game
