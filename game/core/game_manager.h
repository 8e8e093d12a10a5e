#pragma once
// The centre of the game scene: the game mode, the EXP needed per level, the play-time count, the day
// the game was last played, and the full reset. Every other manager reaches it through `instance`.

#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Text;
}

namespace game {

// The highest player level; the EXP table has one entry per level.
inline constexpr int kMaxPlayerLevel = 1000;

class GameManager : public engine::Behaviour {
 public:
  static inline GameManager* instance = nullptr;

  GameManager();
  ~GameManager() override;

  // Scene references and switches.
  bool isTest = false;  // development builds only: short cool-downs and the TestText label
  engine::Text* TestText = nullptr;

  int gameMode = 0;  // 0 training, 1 challenge
  // Whether a challenge is being fought (false without a game scene).
  static bool InChallenge() { return instance != nullptr && instance->gameMode == 1; }
  // Opponents in the roster, set by the roster when it is built; bounds the challenge ladder.
  int opponentCount = 0;
  // Entry L is the EXP from level L to L + 1: 50 * 2^(L-1); entry 0 is 0.
  std::vector<double> lvExp;

  void Start() override;
  void OnApplicationFocus(bool hasFocus) override;
  void Inspect(engine::Inspector& inspector) const override;

  // Both fighters back to their start state.
  void InitSetting();
  // Deletes every saved key (the SDK's too) and reinitialises the fighters.
  void ResetGame();
  // The fighters, the stats and the HUD worked out again from the save as it is now (after a reset or
  // an imported save).
  void ReloadFromSave();
  // One rung down or up the challenge ladder, within 1 and the roster's size.
  void PreOpponentChange();
  void NextOpponentChange();
  void SetLastPlayedDate();

  static std::vector<double> LvExpSetting(int levels);

 private:
  engine::Routine PlayTimeRoutine();
};

}  // namespace game
