#pragma once
// The daily missions: every trusted day a set drawn from the catalogue, progress reported by mission id from
// all over the game, claims that pay mission points or gems, and the points' bar with six chests. The
// day's state is one saved JSON record, written at most once a frame, after the frame's reports.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/text/date_time.h"
#include "game/rewards/chest_data.h"
#include "game/rewards/daily_mission_data.h"
#include "game/rewards/daily_mission_frame.h"
#include "game/rewards/daily_mission_record.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class DailyMissionManager : public engine::Behaviour {
 public:
  static inline DailyMissionManager* instance = nullptr;
  static constexpr size_t kChests = DailyMissionRecord::kChests;
  static constexpr size_t kCatalogueSize = 27;
  // The gem missions always take the first rows, which the tab does not show.
  static constexpr size_t kHiddenRows = 3;
  static constexpr double MAX_XP = 150;
  static constexpr double kStartDelaySeconds = 1;

  DailyMissionManager();
  ~DailyMissionManager() override;

  // Scene references.
  std::vector<DailyMissionFrame> missionGameobjects;
  engine::Image* xpFillBar = nullptr;
  engine::Text* xpText = nullptr;
  std::array<ChestData, kChests> rewardChests{};
  engine::Node* callIcon = nullptr;
  engine::Node* rewardAnchorFallback = nullptr;  // where chest gems fly from when a chest has no node
  std::string ButtonOnSprite = "button/yellow", ButtonOffSprite = "button/grey", gemSprite = "icon/gem",
              xpSprite = "icon/exp", closedChestSprite = "icon/chest", openedChestSprite = "option/yes";

  const std::array<double, kChests> milestones{20, 40, 60, 80, 100, 150};
  const std::array<int, kChests> milestoneGemRewards{10, 25, 25, 40, 50, 100};
  const std::array<float, kChests> milestoneFillWeights{0.166f, 0.166f, 0.166f, 0.166f, 0.166f, 0.166f};

  std::vector<DailyMissionData> allMissions;
  std::vector<DailyMissionData> activeMissions;
  double currentXP = 0;
  std::array<bool, kChests> milestoneClaimed{};
  bool hasClaimable = false;

  void Start() override;
  void LateUpdate(float dt) override;
  void OnApplicationQuit() override;
  void Inspect(engine::Inspector& inspector) const override;

  void UpdateMissionProgress(std::string_view missionId, double progress);
  // The same on the scene's instance, for callers that run whether or not the missions are in the scene.
  static void Report(std::string_view missionId, double amount) {
    if (instance != nullptr) instance->UpdateMissionProgress(missionId, amount);
  }

  void OpenDailyMissionsPanel();
  void ClaimMissionReward(size_t index);
  void ClaimChestReward(int milestoneIndex);
  void UpdateDescriptions();
  void SelectDailyMissions();
  void UpdateXPBar();
  void CheckMilestones();
  void CheckClaimableMissions();
  // Writes the record now; reports and claims only mark it, and the frame's end writes it once.
  void Save();
  void Load();

  // The bar's fill for `xp` points.
  float XPFill(double xp) const;
  // Everything reported in this scene, by mission id, active or not (for inspection and tests).
  double ReportedProgress(std::string_view missionId) const;
  bool Started() const { return started_; }
  engine::DateTime DrawDate() const { return drawDate_; }

  // The catalogue, in its fixed order; the gem missions pay the game settings' extra reward.
  static std::vector<DailyMissionData> Catalogue(int extraGemReward);

 private:
  void StartUp();
  void NewDay();
  void UpdateMissionUI(size_t row);
  void HideGemRows();
  void RedrawRows();
  std::string Description(const DailyMissionData& mission) const;
  // A trusted day the set was not drawn for: a fresh set, or the first date of one drawn offline.
  void DayTurned();
  void MarkDirty() { dirty_ = true; }

  bool started_ = false;
  bool dirty_ = false;
  bool startingUp_ = false;
  // The trusted day the set was drawn for; minimum while it was drawn before any trusted time.
  engine::DateTime drawDate_;
  std::array<double, kCatalogueSize> reported_{};
  std::array<bool, kCatalogueSize> told_{};
  std::string text_;  // the saved text's buffer, reused by every save
};

}  // namespace game
