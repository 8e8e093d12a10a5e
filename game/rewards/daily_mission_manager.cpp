#include "game/rewards/daily_mission_manager.h"

namespace game {

DailyMissionManager::DailyMissionManager() {
  instance = this;
}

DailyMissionManager::~DailyMissionManager() {
  if (instance == this) instance = nullptr;
}

void DailyMissionManager::UpdateMissionProgress(std::string_view missionId, double amount) {
  auto it = reported_.find(missionId);
  if (it == reported_.end()) it = reported_.emplace(std::string(missionId), 0.0).first;
  it->second += amount;
}

double DailyMissionManager::ReportedProgress(std::string_view missionId) const {
  auto it = reported_.find(missionId);
  return it != reported_.end() ? it->second : 0.0;
}

void DailyMissionManager::Inspect(engine::Inspector& inspector) const {
  nlohmann::ordered_json reported = nlohmann::ordered_json::object();
  for (const auto& [id, amount] : reported_) reported[id] = amount;
  inspector.Field("reported", reported);
}

}  // namespace game
