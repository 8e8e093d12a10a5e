#pragma once
// The player's fighting numbers: what the save holds (upgrades, level, items) and the running buffs
// turned into power, hit points, stamina, critical multiplier, income and action costs, cached until an
// input changes (UpdateAllPlayerDatas). Every frame it also regenerates stamina and hit points, plays
// the EXP gain out with its level-ups, and picks the fighter's face and sweat frames; in a challenge
// blood splashes gather on the fighter as it weakens.

#include <array>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"

namespace engine {
class FighterLook;
class Image;
}  // namespace engine

namespace game {

class AnimEventManager;

class PlayerData : public engine::Behaviour {
 public:
  static inline PlayerData* Instance = nullptr;
  static constexpr float kHitFaceSeconds = 0.3f;
  static constexpr float kCriticalFaceSeconds = 0.5f;

  PlayerData();
  ~PlayerData() override;

  // Scene references: the player's and the opponent's flags.
  AnimEventManager* playerFlags = nullptr;
  AnimEventManager* opponentFlags = nullptr;

  double destiExp = 0;
  double destiExp02 = 0;
  int playerMaxLv = 0;

  float hitValue = 0;
  float criticalValue = 0;
  float counterDamagePow = 1.5f;
  float defenseDamagePow = 0.2f;
  float _goldModeRewardOpponentPow = 1;

  double appliedCriticalPower = 1;

  double attackCost = 0, defenseCost = 0, avoidCost = 0, restCost = 0, blockCost = 0;
  std::array<double, 4> staminaCost{};
  double playerLvBuff = 1;
  double goldBuffSum = 1, expBuffSum = 1;
  double playerMaxHpSum = 0, playerMaxStaminaSum = 0, playerPowerSum = 0;
  double goldRewardSum = 0, goldModeRewardSum = 0, expRewardSum = 0;
  double powerNextLvSum = 0, hpNextLvSum = 0, staminaNextLvSum = 0;
  float staminaReduceBuff = 1, defenseBuff = 1;
  double _feverBuffSum = 1, _criticalAddedPowerSum = 1;
  float _playerAttackSpeedSum = 1;

  // The frames shown: face (0-11), sweat (0-10), and the costume and weapon (the item's rank) on the
  // body parts that wear them; the desktop shell draws them.
  int faceFrame = 0;
  int sweatFrame = 0;
  int costumeFrame = 0;
  int weaponFrame = 0;
  // The body's look the painter draws: written from the frames above whenever they change.
  engine::FighterLook* look = nullptr;

  // Blood: the splash sprites, and the spots on the fighter that may show one (hidden until they do).
  std::vector<std::string> BloodSprite;
  std::vector<engine::Image*> PlayerBlood;
  // The player animator's speed for this frame.
  float animationSpeed = 1;

  // The content's whole-number bonus on power, hit points, stamina, gold and EXP.
  static constexpr double kContentBonus = 1;

  void Start() override;
  void Update(float dt) override;
  // A quit writes the EXP still on its way up the bar, level-ups included: the bar moves a twentieth
  // of the way each frame, and what it has not shown yet is the player's all the same.
  void OnApplicationQuit() override { SettleExp(); }
  void Inspect(engine::Inspector& inspector) const override;

  void UpdateAllPlayerDatas();
  void CriticalAddedPow();
  void PlayerReload();
  void PlayerBloodEffect();
  void PlayerSpriteUpdate();
  void PlayerCostumeSwitchForUa(int value) {
    costumeFrame = value;
    WriteLook();
  }
  void PlayerWeaponSwitchForUa(int value) {
    weaponFrame = value;
    WriteLook();
  }
  // How many blood spots show now.
  int BloodShown() const;
  // Saves all the EXP earned so far at once, with every level it completes (the bar's animation is
  // skipped): before the game quits.
  void SettleExp();

 private:
  void ExpIncrease();
  // A level-up when `exp`, the EXP just saved, has reached the level's need; false when it has not.
  bool LevelUpIfDue(double exp);
  void WriteLook();
};

}  // namespace game
