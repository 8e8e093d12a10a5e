/*
 * Converts the day's missions, chest flags and points to one JSON text and back. Parse checks the
 * members one at a time through the Read helpers and stops at the first that fails, so the caller
 * gets either a complete record or nothing plus a reason in error. Write builds the text by hand
 * in the caller's string, so a member renamed there must be renamed in the reading code too.
 * Mission ids are checked for repeats but not against the catalogue.
 */
#include "game/rewards/daily_mission_record.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/content/capped_json.h"

namespace game {
namespace {

using Json = nlohmann::json;

// Reads one member of a mission; false with `error` set when it is missing or of another kind.
bool ReadText(const Json& object, const char* name, std::string& out, std::string& error) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_string()) {
    error = fmt::format("\"{}\" is not a text", name);
    return false;
  }
  out = it->get<std::string>();
  return true;
}

// Accepts whole and fractional numbers from 0 up. A refused negative value has already been put in
// out, so the caller must drop the result on false, as ReadMission and Parse do.
bool ReadNumber(const Json& object, const char* name, double& out, std::string& error) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_number()) {
    error = fmt::format("\"{}\" is not a number", name);
    return false;
  }
  out = it->get<double>();
  if (!std::isfinite(out) || out < 0) {
    error = fmt::format("\"{}\" is negative or not finite", name);
    return false;
  }
  return true;
}

bool ReadWhole(const Json& object, const char* name, int& out, std::string& error) {
  double value = 0;
  if (!ReadNumber(object, name, value, error)) return false;
  // The range is checked before the cast, because converting a double that does not fit an int is
  // undefined. 25 and 25.0 pass, while 2.5 and 2147483648 are refused.
  if (value != std::floor(value) || value > std::numeric_limits<int>::max()) {
    error = fmt::format("\"{}\" is not a whole number of gems", name);
    return false;
  }
  out = static_cast<int>(value);
  return true;
}

// Only true and false count; 0 or 1 is refused rather than converted.
bool ReadFlag(const Json& object, const char* name, bool& out, std::string& error) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_boolean()) {
    error = fmt::format("\"{}\" is not true or false", name);
    return false;
  }
  out = it->get<bool>();
  return true;
}

bool ReadMission(const Json& object, DailyMissionData& mission, std::string& error) {
  if (!object.is_object()) {
    error = "a mission is not an object";
    return false;
  }
  // Each member listed is required. The chain ends at the first failure, so error names that
  // member and is not overwritten by a later one.
  if (!ReadText(object, "missionId", mission.missionId, error) ||
      !ReadNumber(object, "targetAmount", mission.targetAmount, error) ||
      !ReadNumber(object, "xpReward", mission.xpReward, error) ||
      !ReadWhole(object, "gemReward", mission.gemReward, error) ||
      !ReadNumber(object, "currentAmount", mission.currentAmount, error) ||
      !ReadFlag(object, "isCompleted", mission.isCompleted, error) ||
      !ReadFlag(object, "isRewardClaimed", mission.isRewardClaimed, error) ||
      !ReadFlag(object, "hasExtraReward", mission.hasExtraReward, error) ||
      !ReadFlag(object, "isExtraRewardClaimed", mission.isExtraRewardClaimed, error) ||
      !ReadWhole(object, "extraGemReward", mission.extraGemReward, error) ||
      !ReadText(object, "localizationID", mission.localizationID, error) ||
      !ReadNumber(object, "dynamicAmount", mission.dynamicAmount, error)) {
    return false;
  }
  // The progress bar divides by the target.
  if (mission.targetAmount <= 0) {
    error = fmt::format("the target of \"{}\" is not above 0", mission.missionId);
    return false;
  }
  // Progress never passes the target, and done is exactly reaching it.
  mission.currentAmount = std::min(mission.currentAmount, mission.targetAmount);
  // The saved flag has to be present, but its value gives way to the amounts: 20 of 20 saved as
  // not completed comes back completed.
  mission.isCompleted = mission.currentAmount >= mission.targetAmount;
  // A claim on an unfinished mission is dropped, so 5 of 20 marked as claimed can still pay once
  // it is finished.
  if (!mission.isCompleted) mission.isRewardClaimed = false;
  return true;
}

// Writes a quoted JSON string. Bytes from 0x80 up are copied unchanged, which keeps UTF-8 intact;
// the cast to unsigned char stops them from comparing as negative, and so below 0x20, where char
// is signed.
void AppendText(std::string& out, std::string_view text) {
  out.push_back('"');
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (static_cast<unsigned char>(c) < 0x20) {
      fmt::format_to(std::back_inserter(out), "\\u{:04x}", static_cast<unsigned>(c));
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

const char* Flag(bool value) {
  return value ? "true" : "false";
}

}  // namespace

std::optional<DailyMissionRecord> DailyMissionRecord::Parse(std::string_view text, std::string& error) {
  // The record is a saved text: a damaged or planted one may be of any size and depth.
  std::string refusal;
  const std::optional<Json> parsed = engine::ParseCappedJson<Json>(text, {1024 * 1024}, refusal);
  if (!parsed) {
    error = refusal.starts_with("it is not JSON") ? "not a JSON text" : refusal;
    return std::nullopt;
  }
  const Json& json = *parsed;
  if (!json.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  DailyMissionRecord record;
  auto missions = json.find("activeMissions");
  if (missions == json.end() || !missions->is_array()) {
    error = "\"activeMissions\" is not a list";
    return std::nullopt;
  }
  // Checked before the loop, which compares each mission with all earlier ones and so grows with
  // the square of the count.
  if (missions->size() > kMaxMissions) {
    error = "\"activeMissions\" holds too many missions";
    return std::nullopt;
  }
  for (const Json& entry : *missions) {
    DailyMissionData mission;
    if (!ReadMission(entry, mission, error)) return std::nullopt;
    // Progress is reported by mission id, so an id must stand for a single entry.
    for (const DailyMissionData& earlier : record.activeMissions) {
      if (earlier.missionId == mission.missionId) {
        error = fmt::format("\"{}\" is there twice", mission.missionId);
        return std::nullopt;
      }
    }
    record.activeMissions.push_back(std::move(mission));
  }
  // This list may be absent, which leaves the record's initial flags, but one that is present must
  // have exactly kChests entries.
  if (auto chests = json.find("milestoneClaimed"); chests != json.end()) {
    if (!chests->is_array() || chests->size() != kChests) {
      error = "\"milestoneClaimed\" is not a list of six";
      return std::nullopt;
    }
    for (size_t i = 0; i < kChests; ++i) {
      if (!(*chests)[i].is_boolean()) {
        error = "\"milestoneClaimed\" holds something other than true or false";
        return std::nullopt;
      }
      record.milestoneClaimed[i] = (*chests)[i].get<bool>();
    }
  }
  // Unlike the chest flags, the points are required; they have no upper limit here.
  if (!ReadNumber(json, "currentXP", record.currentXP, error)) return std::nullopt;
  return record;
}

// Takes the parts by reference, so live missions can be written without first being copied into a
// record. The numbers must be finite, since fmt would print inf or nan, which is not JSON.
void DailyMissionRecord::Write(const std::vector<DailyMissionData>& activeMissions,
                               const std::array<bool, kChests>& milestoneClaimed, double currentXP,
                               std::string& out) {
  out.clear();
  // The iterator refers to the string itself and not to a position in it, so it stays valid
  // between the direct appends.
  auto to = std::back_inserter(out);
  out += "{\"activeMissions\":[";
  for (size_t i = 0; i < activeMissions.size(); ++i) {
    const DailyMissionData& m = activeMissions[i];
    if (i > 0) out.push_back(',');
    out += "{\"missionId\":";
    AppendText(out, m.missionId);
    // A plain {} prints a double with the fewest digits that read back to the same value, so 20.0
    // becomes 20 and nothing is lost over repeated saves.
    fmt::format_to(to,
                   ",\"targetAmount\":{},\"xpReward\":{},\"gemReward\":{},\"currentAmount\":{},"
                   "\"isCompleted\":{},\"isRewardClaimed\":{},\"hasExtraReward\":{},"
                   "\"isExtraRewardClaimed\":{},\"extraGemReward\":{},\"localizationID\":",
                   m.targetAmount, m.xpReward, m.gemReward, m.currentAmount, Flag(m.isCompleted),
                   Flag(m.isRewardClaimed), Flag(m.hasExtraReward), Flag(m.isExtraRewardClaimed),
                   m.extraGemReward);
    AppendText(out, m.localizationID);
    // In the format text }} stands for one literal brace, so the three braces end the placeholder
    // and then close the mission object.
    fmt::format_to(to, ",\"dynamicAmount\":{}}}", m.dynamicAmount);
  }
  out += "],\"milestoneClaimed\":[";
  for (size_t i = 0; i < kChests; ++i) {
    if (i > 0) out.push_back(',');
    out += Flag(milestoneClaimed[i]);
  }
  fmt::format_to(to, "],\"currentXP\":{}}}", currentXP);
}

}  // namespace game
