#pragma once
// The cloud save document in memory: text keys to values (integer, single or double precision number,
// boolean, text), kept in the order they were first written. It turns into indented JSON and back; the
// text read back comes from outside, so its size is capped and anything but a plain object of plain
// members is refused.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace game {

class GameDataFile {
 public:
  using Value = std::variant<int64_t, float, double, bool, std::string>;

  // A cloud document larger than this is not read: the real one is a few kilobytes.
  static constexpr size_t kMaxDocumentBytes = 64 * 1024;

  // Sets or replaces the member; a new member goes last.
  void Set(std::string_view key, Value value);
  const Value* Find(std::string_view key) const;
  bool empty() const { return values_.empty(); }
  size_t size() const { return values_.size(); }
  const std::vector<std::pair<std::string, Value>>& Values() const { return values_; }

  // Strict reads for loading: the member when it has that JSON type, else nothing. A whole number may
  // come as a number with no fraction (3.0); a number as any number.
  std::optional<int64_t> Integer(std::string_view key) const;
  std::optional<double> Number(std::string_view key) const;
  std::optional<bool> Boolean(std::string_view key) const;
  std::optional<std::string> Text(std::string_view key) const;

  // Indented JSON, members in order. Non-finite numbers (which JSON cannot hold) are written as null.
  std::string ToJson() const;
  // Replaces the content with the object in `text`. False with `error` when the text is too large, not
  // JSON, or not an object; the content is then empty. Members of other types (arrays, objects, null)
  // are skipped and named in `skipped`.
  bool FromJson(std::string_view text, std::string& error, std::vector<std::string>* skipped = nullptr);

 private:
  std::vector<std::pair<std::string, Value>> values_;
};

}  // namespace game
