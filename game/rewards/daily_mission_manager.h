#pragma once
// The daily missions' entry point for progress reports from the rest of the game. The missions
// themselves (the day's draw, targets, rewards and the panel) build on this; until a day's missions
// exist, a report is counted for inspection and changes nothing else.

#include <map>
#include <string>
#include <string_view>

#include "engine/scene/behaviour.h"

namespace game {

class DailyMissionManager : public engine::Behaviour {
 public:
  static inline DailyMissionManager* instance = nullptr;

  DailyMissionManager();
  ~DailyMissionManager() override;

  void UpdateMissionProgress(std::string_view missionId, double amount);
  // The same on the scene's instance, for callers that run whether or not the missions are in the scene.
  static void Report(std::string_view missionId, double amount) {
    if (instance != nullptr) instance->UpdateMissionProgress(missionId, amount);
  }

  // What was reported in this scene, by mission id.
  double ReportedProgress(std::string_view missionId) const;
  void Inspect(engine::Inspector& inspector) const override;

 private:
  struct Progress {
    double amount = 0;
    bool reported = false;
  };
  // Holds the game's mission ids from the start, so that a first report in a fight does not allocate.
  std::map<std::string, Progress, std::less<>> reported_;
};

}  // namespace game
