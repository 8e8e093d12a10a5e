#include "game/rewards/daily_mission_manager.h"

namespace game {

namespace {

// Every mission id the game reports.
constexpr std::string_view kMissionIds[] = {
    "D_Block_Hit",       "D_Carriage_Win",      "D_Counter_Attack",     "D_Critical_Damage", "D_Deal_Damage",
    "D_Destroy_Enemies", "D_Gacha_Armor_Merge", "D_Gacha_Weapon_Merge", "D_Gain_Coins",      "D_Gain_Gems",
    "D_Kill_Opponent",   "D_Player_Level_Up",   "D_Playtime",           "D_Relic_Upgrade",   "D_Spend_Coins",
    "D_Spend_Gems",      "D_Upgrade_30",        "D_Upgrade_Buy",
};

}  // namespace

DailyMissionManager::DailyMissionManager() {
  instance = this;
  for (std::string_view id : kMissionIds) reported_.emplace(std::string(id), Progress{});
}

DailyMissionManager::~DailyMissionManager() {
  if (instance == this) instance = nullptr;
}

void DailyMissionManager::UpdateMissionProgress(std::string_view missionId, double amount) {
  auto it = reported_.find(missionId);
  if (it == reported_.end()) it = reported_.emplace(std::string(missionId), Progress{}).first;
  it->second.amount += amount;
  it->second.reported = true;
}

double DailyMissionManager::ReportedProgress(std::string_view missionId) const {
  auto it = reported_.find(missionId);
  return it != reported_.end() ? it->second.amount : 0.0;
}

void DailyMissionManager::Inspect(engine::Inspector& inspector) const {
  nlohmann::ordered_json reported = nlohmann::ordered_json::object();
  for (const auto& [id, progress] : reported_) {
    if (progress.reported) reported[id] = progress.amount;
  }
  inspector.Field("reported", reported);
}

}  // namespace game
