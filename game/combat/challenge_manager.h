#pragma once
// The challenge ladder: the preparation panel (rung, difficulty tabs, rewards), the timed duel with its
// ready phase and countdown, the result and its rewards, and the cool-down before the next duel. A win
// at the top rung unlocks that opponent for training and moves the ladder up.

#include <map>
#include <string>
#include <vector>

#include "engine/event/event.h"
#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/color.h"

namespace engine {
class Image;
class Node;
class Slider;
class Text;
}  // namespace engine

namespace game {

class ChallengeResultPanel;

class ChallengeManager : public engine::Behaviour {
 public:
  static inline ChallengeManager* instance = nullptr;
  static constexpr int kRanks = 3;  // bronze, silver, gold
  static constexpr double kReadySeconds = 2, kFightSeconds = 0.5;
  // The clock's step: waited as a double (six frames at 60 Hz), taken off the single-precision clock.
  static constexpr double kCountdownWait = 0.1;
  static constexpr float kCountdownStep = 0.1f;
  static constexpr double kResultDelay = 1;
  // The fever bar's fill once a duel has cleared a running fever.
  static constexpr engine::Color kClearedFeverColor{0, 0.78431374f, 1, 1};

  ChallengeManager();
  ~ChallengeManager() override;

  // The result pop-up; the ad offer's parts are not used.
  game::ChallengeResultPanel* challengeResultPanel = nullptr;
  engine::Node* multiplierArrow = nullptr;
  engine::Node* winPopupAnimator = nullptr;

  // Preparation panel.
  engine::Text* ChallengeOpponentNameText = nullptr;
  engine::Text* FightBtnText = nullptr;
  engine::Node* menuButton = nullptr;
  std::vector<engine::Image*> challangeRankPanels;          // the three rank tabs
  std::vector<engine::Node*> challengeRankCompletedPanels;  // the three "completed" marks
  engine::Image* ButtonRankImage = nullptr;
  std::string SelectedRankSprite, NotSelectedRankSprite;
  std::vector<std::string> RankSprites;  // one per rank
  engine::Text* GemRewardText = nullptr;
  engine::Node* ChallengePanel = nullptr;
  engine::Node* PreBtnObj = nullptr;
  engine::Node* NextBtnObj = nullptr;
  engine::Image* BgImage = nullptr;
  engine::Image* OpponentImage = nullptr;
  engine::Text* RewardInfoText = nullptr;
  engine::Text* ExpRewardText = nullptr;
  engine::Text* GoldRewardText = nullptr;
  engine::Text* ChallengeInfoText = nullptr;

  // Localization keys.
  std::string victoryRewardID = "victory_reward", battleID = "battle",
              autoTouchBattleID = "auto_touch_battle", readyID = "ready", fightID = "fight",
              youLostID = "you_lost", tryAgainID = "try_again", youWonID = "you_won", secondID = "sec",
              expID = "exp", goldID = "gold", gemID = "gem", opponentID = "opponent";

  int bronzeReward = 10, silverReward = 50, goldReward = 100;

  bool isChallengeFinish = false;
  int challengeCoolTimeMax = 60;
  double challengeGoldReward = 0, challengeExpReward = 0;
  bool isGiveUp = false;

  // Result pop-up references.
  engine::Node* ChallengeResultPanel = nullptr;
  engine::Node* RewardBtn = nullptr;
  engine::Node* AdsRewardBtn = nullptr;
  engine::Node* OkBtn = nullptr;
  engine::Text* ChallengeResultText = nullptr;
  engine::Text* ChallengeRewradInfoText = nullptr;
  engine::Text* RewardBtnText = nullptr;
  engine::Text* AdsRewardBtnText = nullptr;
  engine::Text* OkBtnText = nullptr;

  int currentChallengeOpponent = 1;
  float challengeRemainTime = 0;
  int challengeMaxTime = 60;
  bool isFail = false, isSuccess = false;
  engine::Node* ChallengeTimeSliderObj = nullptr;
  engine::Slider* ChallengeTimeSlider = nullptr;
  engine::Text* ChallengeTimeSliderText = nullptr;
  bool isChallengeFinishReward = false;
  engine::Text* ChallengeReadyFightText = nullptr;

  // The share of the opponent's blows that reaches the player, and of the player's blows that reaches a
  // guarding opponent.
  float damagePow = 0.5f, defensePow = 1;
  float trainingDamagePow = 0.5f, trainingDefensePow = 1;
  float challengeDamagePow = 1, challengeDefensePow = 0.5f;

  int clickedDifficulty = 0;
  // Raised when the ladder moves up.
  static inline engine::Event<> ChallengeBeat;
  bool isAutoActived = false;
  bool isResultOn = false;
  bool isMaxOpponent = false;

  // Rung (from 1) to the attribution event tracked when a duel at that rung starts. The tokens belong to
  // the publisher's attribution account and come with the settings; without them nothing is tracked.
  static inline std::map<int, std::string> levelAdjustTokens;

  void Start() override;
  void Update(float dt) override;
  void Inspect(engine::Inspector& inspector) const override;

  void ChallengePanelOnOff();
  void ChangeChallengeOpponent(int num);
  void ChangeRank(int rankNum);
  int GetRewardForRank(int rankLevel) const;
  void ChallengeStartBtn();
  void ResultCheckInvoke();
  void ChallengeResultBtn(int num);
  // The victory pop-up's video offer (its multiply button): a video watched to the end takes the reward
  // multiplied by kVideoRewardMultiplier; a video that fails or is closed early pays nothing and gives
  // the pop-up's buttons back.
  void ChallengeResultAdsBtn();
  static constexpr int kVideoRewardMultiplier = 2;
  void MenuButtonOnOff(bool show);
  void UpdateRewardText();
  void UpdateChallengePanel();

  // Whether the preparation panel is open (the fight refuses blows while it is).
  bool IsPanelOpen() const;
  void ClosePanel();
  // A duel is under way: the ready phase, the fight, or the wait for its result.
  static bool InDuel();
  // The duel's fighting phase is over or has not begun: blows do not count.
  static bool Finished();
  static bool PanelOpen() { return instance != nullptr && instance->IsPanelOpen(); }

 private:
  engine::Routine CoolTimeRoutine();
  engine::Routine ReadyRoutine();
  engine::Routine CountdownRoutine();
  void ResultCheck();
  // Stops the ready phase and the countdown of the duel (never called from inside them).
  void StopDuelRoutines();
  void GiveUp();
  void ClearFever();
  void SetTrainingFactors();
  void ResetFighters();
  void PlayMusic(const char* clip);
  // The pop-up's reward buttons: not to be pressed while a video plays for the result.
  void ResultButtonsInteractable(bool on);
  void RefreshAutoTouchButton();

  // A fighter has fallen and the result is on its way: the clock no longer runs and giving up is over.
  bool fallPending_ = false;
  // A video for the doubled reward is on screen: its answer decides the result.
  bool videoPlaying_ = false;
  engine::RoutineHandle ready_{}, countdown_{};
};

}  // namespace game
