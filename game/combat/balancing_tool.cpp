/*
 * Turns the balancing content file into a BalancingConfig and gives the rest of the game the one
 * in force. LoadConfig reads the file and ParseConfig parses it; ReadConfig then sorts the
 * members, and ReadRecord matches each name against tables of field pointers and checks type and
 * range. The first problem found refuses the whole file with a message naming the member. Loading
 * only returns a config; Current serves whatever the live tool's config points to, or the built-in
 * defaults.
 */
#include "game/combat/balancing_tool.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/content/capped_json.h"
#include "engine/content/content_directory.h"
#include "engine/content/json_syntax.h"
#include "engine/log/log.h"

namespace game {
namespace {

using Json = nlohmann::json;

// Pairs a JSON name with a pointer to member, so a single loop can fill any field through
// record.*member.
template <typename Record>
struct FloatField {
  const char* name;
  float Record::*member;
};
template <typename Record>
struct IntField {
  const char* name;
  int Record::*member;
};

// The names in the file are the field names, so the table is spelled from them.
#define ARENHOLD_BALANCING_FIELD(Record, name) \
  { #name, &Record::name }

// Lists the float members a file may set. A field added to BalancingConfig has to be added here
// too, or ReadRecord refuses its name as unknown; renaming a field also renames the member
// expected in the file.
const std::vector<FloatField<BalancingConfig>>& ConfigFloats() {
#define F(name) ARENHOLD_BALANCING_FIELD(BalancingConfig, name)
  static const std::vector<FloatField<BalancingConfig>> fields = {
      F(costumeBuffBase),
      F(costumeBuffIndexMultiplier),
      F(weaponBuffBase),
      F(weaponBuffIndexMultiplier),
      F(upgradeCostMultiplier),
      F(upgradeProbabilityCostMultiplier),
      F(upgradePowerStepSize),
      F(upgradePowerIncrementStep),
      F(upgradeCritPowerStepSize),
      F(upgradeCritPowerIncrementStep),
      F(upgradeCritProbaStepSize),
      F(upgradeCritProbaIncrementStep),
      F(upgradeMaxHpStepSize),
      F(upgradeMaxHpIncrementStep),
      F(upgradeMaxStaminaStepSize),
      F(upgradeMaxStaminaIncrementStep),
      F(upgradeSuperCritPowerStepSize),
      F(upgradeSuperCritPowerIncrementStep),
      F(upgradeSuperCritProbaStepSize),
      F(upgradeSuperCritProbaIncrementStep),
      F(playerLvlBuffMultiplier),
      F(playerLvlBuffBonus),
      F(counterDamagePower),
      F(defenseDamagePower),
      F(feverBuffBaseFeverOn),
      F(feverBuffBaseFeverOff),
      F(playerAttackSpeedSumBaseFeverOn),
      F(playerAttackSpeedSumBaseFeverOff),
      F(staminaReduceBuffIndexMultiplier),
      F(defenseBuffIndexMultiplier),
      F(attackCostMultiplier),
      F(defenseCostMultiplier),
      F(avoidCostMultiplier),
      F(staminaChargingWhenExhaustedMultiplier),
      F(staminaChargingMultiplier),
      F(hpRegenWhenExhaustedMultiplier),
      F(hpRegenMultiplier),
      F(playerAnimSpeedFeverOn),
      F(playerAnimSpeedFeverOff),
      F(goldModeRewardOpponentMultiplier),
      F(firstOpponentPower),
      F(firstOpponentMaxHp),
      F(firstOpponentGoldReward),
      F(firstOpponentExpReward),
      F(opponentPowerMultiplierBase),
      F(opponentPowerIndexMultiplier),
      F(opponentMaxHpMultiplier),
      F(opponentGoldRewardMultiplier),
      F(opponentExpRewardMultiplier),
  };
#undef F
  return fields;
}

const std::vector<FloatField<OpponentBalancedData>>& OpponentFloats() {
// F is defined anew for each table and undefined after it, because the record type is part of its
// expansion.
#define F(name) ARENHOLD_BALANCING_FIELD(OpponentBalancedData, name)
  static const std::vector<FloatField<OpponentBalancedData>> fields = {
      F(trainingActionIntervalMin),
      F(trainingActionIntervalMax),
      F(challengeActionIntervalMin),
      F(challengeActionIntervalStartValue),
      F(challengeActionIntervalIndexMultiplier),
  };
#undef F
  return fields;
}

const std::vector<IntField<OpponentBalancedData>>& OpponentInts() {
#define F(name) ARENHOLD_BALANCING_FIELD(OpponentBalancedData, name)
  static const std::vector<IntField<OpponentBalancedData>> fields = {
      F(id), F(attackWeight), F(restWeight), F(defenseWeight), F(avoidWeight),
  };
#undef F
  return fields;
}

#undef ARENHOLD_BALANCING_FIELD

// A tuning number must survive the trip to single precision: 1e39 would turn into an infinity and
// poison every multiplication that uses it.
bool ReadFloat(const Json& value, float& out) {
  if (!value.is_number()) return false;
  // Checked as a double before narrowing, since the overflow could no longer be told from a real
  // infinity afterwards. When the answer is false, `out` keeps its old value.
  const double number = value.get<double>();
  if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(number);
  return true;
}

// Beyond this no tuning number makes sense: a multiplier of 2^63 overflows the roster at its second
// entry.
constexpr double kSensibleMax = 1e9;

// Numbers that divide, scale a whole table or set a speed: 0 would freeze a fighter, empty the roster's
// hit points (an opponent that never dies) or divide by zero. Every other number may be 0.
bool MustBePositive(std::string_view name) {
  // These are plain strings, not spelled from the fields, so renaming a field means changing its
  // entry by hand. None of them is an opponent entry's field, so intervals and weights there may
  // be 0.
  static constexpr std::string_view kPositive[] = {
      "upgradeCostMultiplier",
      "upgradeProbabilityCostMultiplier",
      "upgradePowerStepSize",
      "upgradeCritPowerStepSize",
      "upgradeCritProbaStepSize",
      "upgradeMaxHpStepSize",
      "upgradeMaxStaminaStepSize",
      "upgradeSuperCritPowerStepSize",
      "upgradeSuperCritProbaStepSize",
      "playerAttackSpeedSumBaseFeverOn",
      "playerAttackSpeedSumBaseFeverOff",
      "playerAnimSpeedFeverOn",
      "playerAnimSpeedFeverOff",
      "firstOpponentMaxHp",
      "opponentPowerMultiplierBase",
      "opponentMaxHpMultiplier",
      "opponentGoldRewardMultiplier",
      "opponentExpRewardMultiplier",
  };
  return std::find(std::begin(kPositive), std::end(kPositive), name) != std::end(kPositive);
}

// The problem with a number read for `name`, or empty when it is sensible.
std::string OutOfRange(std::string_view path, std::string_view name, double number) {
  // Negative numbers are refused for all fields. For example, 0 is refused for
  // upgradeCostMultiplier but accepted for playerLvlBuffBonus, and 1e9 itself still passes.
  const bool positive = MustBePositive(name);
  if ((positive ? number > 0 : number >= 0) && number <= kSensibleMax) return {};
  return fmt::format("\"{}\" is {}, but must be {} and at most {}", path, number,
                     positive ? "above 0" : "0 or more", kSensibleMax);
}

bool ReadInt(const Json& value, int& out) {
  // The JSON library stores non-negative whole numbers as unsigned. They are compared as unsigned
  // first, because a value above the int64_t range would wrap if fetched as signed. 3000000000 is
  // refused here as too large for int.
  if (value.is_number_unsigned()) {
    const auto number = value.get<uint64_t>();
    if (number > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(number);
    return true;
  }
  // A number written with a fraction, even 3.0, is stored as floating point and refused.
  if (!value.is_number_integer()) return false;
  const auto number = value.get<int64_t>();
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(number);
  return true;
}

// Fills `record` from the members of `object`; the problem found first, or empty.
template <typename Record>
std::string ReadRecord(const Json& object, const std::string& where,
                       const std::vector<FloatField<Record>>& floats,
                       const std::vector<IntField<Record>>& ints, Record& record) {
  // Walks the file's members rather than the table, so a field the file leaves out keeps the value
  // `record` came with. The JSON object is sorted by name, so the problem reported is the first by
  // name, not by place in the file.
  for (const auto& [name, value] : object.items()) {
    const std::string path = where.empty() ? name : fmt::format("{}.{}", where, name);
    bool known = false;
    for (const auto& field : floats) {
      if (name != field.name) continue;
      known = true;
      if (!ReadFloat(value, record.*field.member)) {
        return fmt::format("\"{}\" must be a number within single precision", path);
      }
      // The range check looks at the narrowed value: 1e-50 passes ReadFloat but becomes 0 in
      // single precision, and is then refused where the number must be above 0. The field is
      // already written by then, so a record with a problem must be thrown away.
      if (std::string problem = OutOfRange(path, name, record.*field.member); !problem.empty())
        return problem;
    }
    for (const auto& field : ints) {
      if (name != field.name) continue;
      known = true;
      if (!ReadInt(value, record.*field.member)) return fmt::format("\"{}\" must be a whole number", path);
      if (std::string problem = OutOfRange(path, name, record.*field.member); !problem.empty())
        return problem;
    }
    // A misspelt name stops the load; skipping it would leave the default in force without a word.
    if (!known) return fmt::format("\"{}\" is not a balancing field", path);
  }
  return {};
}

std::string ReadConfig(const Json& json, BalancingConfig& config) {
  // BalancingConfig has no whole-number members, but ReadRecord expects a table for them.
  static const std::vector<IntField<BalancingConfig>> kNoInts;
  Json scalars = Json::object();
  for (const auto& [name, value] : json.items()) {
    if (name == "about") {
      // The designers' notes on the numbers; the game does not read them.
      if (!value.is_string()) return "\"about\" must be a text";
    } else if (name == "opponentDatas") {
      if (!value.is_array()) return "\"opponentDatas\" must be an array";
      // The file's array replaces the ten default entries instead of merging with them: three
      // objects give a roster of three, and an empty array gives none. Each entry starts from the
      // defaults, so it may name only what differs.
      config.opponentDatas.assign(value.size(), OpponentBalancedData{});
      for (size_t i = 0; i < value.size(); ++i) {
        const std::string where = fmt::format("opponentDatas[{}]", i);
        if (!value[i].is_object()) return fmt::format("\"{}\" must be an object", where);
        std::string problem =
            ReadRecord(value[i], where, OpponentFloats(), OpponentInts(), config.opponentDatas[i]);
        if (!problem.empty()) return problem;
      }
    } else {
      // Set aside for ReadRecord, which would refuse "about" and "opponentDatas" as unknown
      // fields. As a result, a problem inside an opponent entry is reported before one in a plain
      // number.
      scalars[name] = value;
    }
  }
  return ReadRecord(scalars, "", ConfigFloats(), kNoInts, config);
}

}  // namespace

// The tool built last is the one in force.
BalancingTool::BalancingTool() {
  Instance = this;
}

BalancingTool::~BalancingTool() {
  // Only the current tool clears the pointer, so an older one destroyed after its successor was
  // built does not unset it.
  if (Instance == this) Instance = nullptr;
}

// Never without an answer: the built-in config stands in when there is no tool or its config is
// not assigned. The reference may point into the tool's config, so it must not be kept past that
// config's life.
const BalancingConfig& BalancingTool::Current() {
  static const BalancingConfig builtIn;
  return Instance != nullptr && Instance->config != nullptr ? *Instance->config : builtIn;
}

void BalancingTool::Awake() {
  // Logged but not fatal, because Current falls back to the defaults.
  if (config == nullptr) engine::Log::Error("BalancingConfig is not assigned in the inspector.");
}

void BalancingTool::Inspect(engine::Inspector& inspector) const {
  inspector.Field("configAssigned", config != nullptr);
  if (config != nullptr) inspector.Field("opponentDatas", config->opponentDatas.size());
}

// On failure `error` says why and nothing is returned. The tool's own config is not touched;
// putting the result in force is up to the caller.
std::optional<BalancingConfig> BalancingTool::LoadConfig(std::string& error) {
  const engine::ContentFile file = engine::ReadContentFile(kFile);
  if (!file.text) {
    error = file.error;
    return std::nullopt;
  }
  return ParseConfig(*file.text, file.path.string(), error);
}

// Works on text alone, without the disk; `fileName` is used only in the messages.
std::optional<BalancingConfig> BalancingTool::ParseConfig(std::string_view text, std::string_view fileName,
                                                          std::string& error) {
  std::string refusal;
  const std::optional<Json> parsed = engine::ParseContentJson<Json>(text, refusal);
  // Text that fails to parse and valid JSON of another kind, such as an array, are both refused,
  // each with its own message.
  if (!parsed || !parsed->is_object()) {
    error = !parsed ? fmt::format("content file {}: {}", fileName, refusal)
                    : fmt::format("content file {} is not a JSON object", fileName);
    return std::nullopt;
  }
  const Json& json = *parsed;
  // Starts from the built-in numbers: a file holding only "hpRegenMultiplier": 0.02 changes that
  // one and keeps the rest. ReadConfig may stop halfway, but this local copy is returned only when
  // no problem was found.
  BalancingConfig config;
  const std::string problem = ReadConfig(json, config);
  if (!problem.empty()) {
    error = fmt::format("content file {}: {}", fileName, problem);
    return std::nullopt;
  }
  return config;
}

}  // namespace game
