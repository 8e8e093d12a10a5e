#pragma once
// The cache of remote values ("remoteConfig.json" in the data folder): one JSON object whose members
// are the last answered configurations and the A/B test the player joined, each under its name. It is
// read before any request so a start offline applies the last known values, and replaced whole and
// atomically after every good answer. It also holds the A/B test's life cycle: joined in the first
// session, kept while valid, dropped when canceled or matured.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/text/date_time.h"
#include "engine/text/time_span.h"
#include "halvex/core/hx_value.h"

namespace halvex {

struct HXRemoteConfigAnswer;

class HXRemoteConfigCache {
 public:
  using Json = nlohmann::ordered_json;
  static constexpr const char* kFileName = "remoteConfig.json";
  static constexpr int kDefaultMaturationDays = 7;
  // A test meant to run longer than this is taken to run this long: far beyond any real test, and far
  // from the end of the calendar.
  static constexpr int kMaxMaturationDays = 36500;

  enum class AbTestChange { None, NoTestInAnswer, Joined, Kept, Canceled, Matured };

  // Reads the cache text. Members without a known type are dropped; of several A/B tests the last one
  // is kept. A text that is not a JSON object (or too large, too deep) reads as an empty cache, and
  // `warning` says why.
  void Read(std::string_view text, std::string& warning);
  // Reads the file; a missing file is an empty cache without a warning.
  void Load(const std::filesystem::path& file, std::string& warning);
  // Compact JSON text, written by the caller atomically.
  std::string Text() const { return cache_.dump(-1, ' ', false, Json::error_handler_t::replace); }
  bool Save(const std::filesystem::path& file, std::string& error) const;

  const Json& Object() const { return cache_; }
  // The cached A/B test node, or null.
  const Json* AbTest() const;
  std::vector<const Json*> Configs() const;

  // Every cached configuration is replaced by the answered ones.
  void ReplaceConfigs(const std::vector<Json>& configs);
  // The A/B-test rules for one answer. `isNewUser` is true in the first session only; a test already
  // joined in it stays as it is (a second fetch of the session neither joins a second test nor starts
  // the first again). `now` is the local date-time; `offset` the device's UTC offset. `testerChoice`:
  // the answer is the cohort a tester chose in the QA console, which is joined whatever the session
  // (choosing takes the tester's first session) unless it is the test already joined.
  AbTestChange UpdateAbTest(const std::optional<Json>& answered, bool isNewUser, engine::DateTime now,
                            bool testerChoice = false);

  // Parameters in the order they apply: the configurations (each inserted at the front, so the one
  // cached first applies last), then the A/B test, which thus overrides them. An A/B test that is no
  // longer valid at `now` is left out.
  std::vector<std::pair<std::string, HXValue>> Parameters(engine::DateTime now) const;

  // Whether `test` still runs at `now`: present, not canceled, and `now` before its joining time plus
  // its maturation days.
  static bool IsValid(const Json& test, engine::DateTime now);
  // "maturationTime" as whole days: empty, not a number or negative reads as 7; huge is clamped.
  static int MaturationDays(const Json& test);

 private:
  static void AddParameters(const Json& node, std::vector<std::pair<std::string, HXValue>>& out);
  Json cache_ = Json::object();
};

}  // namespace halvex
