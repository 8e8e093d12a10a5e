/*
 * Holds the remembered configurations and the joined A/B test as members of one ordered JSON
 * object and turns them into a list of parameters. Load and Read filter stored text into cache_,
 * ReplaceConfigs and UpdateAbTest merge a new answer into it, and Save writes it back. Members are
 * told apart by their "type" text. Pointers handed out by AbTest and Configs refer into cache_, so
 * they must be dropped once it changes.
 */
#include "halvex/remote_config/hx_remote_config_cache.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/text/number_format.h"
#include "halvex/remote_config/hx_remote_config_answer.h"
#include "halvex/utils/simple_json_helpers.h"
#include "platform/game_services/private_file.h"

namespace halvex {
namespace {

std::string TypeOf(const nlohmann::ordered_json& node) {
  return HXRemoteConfigAnswer::MemberText(node, "type");
}

}  // namespace

void HXRemoteConfigCache::Read(std::string_view text, std::string& warning) {
  // Emptied before parsing, so the early return below leaves an empty cache and not the previous
  // contents.
  cache_ = Json::object();
  std::string error;
  std::optional<Json> json = HXRemoteConfigAnswer::ParseCapped(text, error);
  if (!json || !json->is_object()) {
    warning = json ? "the cache is not a JSON object" : "the cache cannot be read: " + error;
    return;
  }
  // The last A/B test member is the one that counts; earlier ones are stale and go.
  std::string lastTest;
  for (const auto& [name, node] : json->items()) {
    if (TypeOf(node) == "ABTEST") lastTest = name;
  }
  // A second pass is needed because the last test is known only once every member has been seen.
  // With A (ABTEST), B (CONFIG) and C (ABTEST), lastTest is C and the cache keeps B and C.
  for (auto& [name, node] : json->items()) {
    const std::string type = TypeOf(node);
    if (type == "CONFIG" || (type == "ABTEST" && name == lastTest)) cache_[name] = std::move(node);
  }
}

void HXRemoteConfigCache::Load(const std::filesystem::path& file, std::string& warning) {
  std::string bytes, error;
  bool exists = false;
  if (!platform::ReadFileCapped(file, HXRemoteConfigAnswer::kMaxBytes, bytes, exists, error)) {
    cache_ = Json::object();
    warning = "the cache cannot be read: " + error;
    return;
  }
  if (!exists) {
    cache_ = Json::object();
    return;
  }
  Read(bytes, warning);
}

bool HXRemoteConfigCache::Save(const std::filesystem::path& file, std::string& error) const {
  return platform::WritePrivateFileAtomically(file, Text(), error);
}

const HXRemoteConfigCache::Json* HXRemoteConfigCache::AbTest() const {
  for (const auto& [name, node] : cache_.items()) {
    if (TypeOf(node) == "ABTEST") return &node;
  }
  return nullptr;
}

std::vector<const HXRemoteConfigCache::Json*> HXRemoteConfigCache::Configs() const {
  std::vector<const Json*> configs;
  for (const auto& [name, node] : cache_.items()) {
    if (TypeOf(node) == "CONFIG") configs.push_back(&node);
  }
  return configs;
}

void HXRemoteConfigCache::ReplaceConfigs(const std::vector<Json>& configs) {
  Json kept = Json::object();
  for (auto& [name, node] : cache_.items()) {
    if (TypeOf(node) != "CONFIG") kept[name] = std::move(node);
  }
  // The loop above has moved nodes out of cache_, so it is not usable again until this assignment.
  cache_ = std::move(kept);
  for (const Json& config : configs) {
    const std::string name = HXRemoteConfigAnswer::MemberText(config, "name");
    // Two configurations with the same name share one member: the later value wins but keeps the
    // earlier position.
    cache_[name] = config;
  }
}

HXRemoteConfigCache::AbTestChange HXRemoteConfigCache::UpdateAbTest(const std::optional<Json>& answered,
                                                                    bool isNewUser, engine::DateTime now,
                                                                    bool testerChoice) {
  const Json* cached = AbTest();
  auto removeCached = [this] {
    // Erasing invalidates the iterator and the caller's `cached` pointer, hence the immediate
    // return here and the care taken at each call.
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
      if (TypeOf(*it) == "ABTEST") {
        cache_.erase(it);
        return;
      }
    }
  };
  // A tester's choice evicts the cached test unless that one is still valid and has the same id. A
  // canceled choice evicts nothing.
  if (testerChoice && answered && HXRemoteConfigAnswer::MemberText(*answered, "status") != "CANCELED" &&
      (cached == nullptr || !IsValid(*cached, now) ||
       HXRemoteConfigAnswer::MemberText(*cached, "id") !=
           HXRemoteConfigAnswer::MemberText(*answered, "id"))) {
    removeCached();
    cached = nullptr;
    // Changes only the by-value parameter, which sends this call into the joining branch below.
    isNewUser = true;
  }
  if (isNewUser && cached == nullptr) {
    if (!answered) return AbTestChange::NoTestInAnswer;
    Json joined = *answered;
    // The start is this player's joining time, replacing any answered "startTs"; IsValid counts
    // the maturation days from it.
    joined["startTs"] = now.ToInvariantString();
    const std::string name = HXRemoteConfigAnswer::MemberText(joined, "name");
    cache_[name] = std::move(joined);
    return AbTestChange::Joined;
  }
  if (cached == nullptr) return AbTestChange::None;
  if (!IsValid(*cached, now)) {
    // Read before removal, since `cached` points into the node that removeCached erases.
    const bool canceled = HXRemoteConfigAnswer::MemberText(*cached, "status") == "CANCELED";
    removeCached();
    return canceled ? AbTestChange::Canceled : AbTestChange::Matured;
  }
  if (answered &&
      HXRemoteConfigAnswer::MemberText(*answered, "name") ==
          HXRemoteConfigAnswer::MemberText(*cached, "name") &&
      HXRemoteConfigAnswer::MemberText(*answered, "status") == "CANCELED") {
    removeCached();
    return AbTestChange::Canceled;
  }
  // The cached node is not refreshed from the answer, so its joining time and parameters stay as
  // they were.
  return AbTestChange::Kept;
}

int HXRemoteConfigCache::MaturationDays(const Json& test) {
  const std::string text = HXRemoteConfigAnswer::MemberText(test, "maturationTime");
  if (text.empty()) return kDefaultMaturationDays;
  const std::optional<double> days = engine::ParseInvariant(text);
  if (!days || !std::isfinite(*days) || *days < 0) return kDefaultMaturationDays;
  // Clamped while still a double, because converting an out-of-range double to int is undefined.
  // "2.9" gives 2 and "50000" gives 36500.
  return static_cast<int>(std::min(std::trunc(*days), static_cast<double>(kMaxMaturationDays)));
}

bool HXRemoteConfigCache::IsValid(const Json& test, engine::DateTime now) {
  if (!test.is_object() || HXRemoteConfigAnswer::MemberText(test, "status") == "CANCELED") return false;
  const std::string start = HXRemoteConfigAnswer::MemberText(test, "startTs");
  // The joining time was written as local wall-clock text; read it back the same way.
  const auto joined = engine::DateTime::ParseInvariant(start, engine::TimeSpan());
  if (!joined) return false;
  const engine::DateTime end = joined->AddDays(MaturationDays(test));
  return now.Ticks() < end.Ticks();
}

void HXRemoteConfigCache::AddParameters(const Json& node, std::vector<std::pair<std::string, HXValue>>& out) {
  const auto params = node.find("params");
  if (params != node.end() && params->is_object()) {
    for (const auto& [key, value] : params->items()) {
      out.emplace_back(key, SimpleJsonHelpers::GetObjectFromJsonNode(value));
    }
    // An object under "params" settles the matter even when empty; the single name and value pair
    // is read only without one.
    return;
  }
  const auto name = node.find("param_name");
  const auto value = node.find("param_value");
  if (name != node.end() && name->is_string() && value != node.end()) {
    out.emplace_back(name->get<std::string>(), SimpleJsonHelpers::GetObjectFromJsonNode(*value));
  }
}

std::vector<std::pair<std::string, HXValue>> HXRemoteConfigCache::Parameters(engine::DateTime now) const {
  std::vector<std::pair<std::string, HXValue>> out;
  const std::vector<const Json*> configs = Configs();
  // With configurations A and B cached in that order, B's parameters are listed first, then A's,
  // then the test's.
  for (auto it = configs.rbegin(); it != configs.rend(); ++it) AddParameters(**it, out);
  if (const Json* test = AbTest(); test != nullptr && IsValid(*test, now)) AddParameters(*test, out);
  return out;
}

}  // namespace halvex
