/*
 * Turns the saved stats, items, relics, ad buffs and balancing figures into the sums the fight
 * uses, and runs the fighter's recovery, EXP gain and looks frame by frame. UpdateAllPlayerDatas
 * rebuilds the sums, costs and rewards from DataCtrl; Update then works from those results, so a
 * change to level, stats, items or fever takes effect in them only once the rebuild has run.
 * CriticalAddedPow is a separate pass that picks the critical tier and hands its chance to
 * PlayerController. A level-up found during Update runs the rebuild itself.
 */
#include "game/combat/player_data.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/fighter_look.h"
#include "engine/loop/engine.h"
#include "engine/random/random.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "game/ads/ads_buff_manager.h"
#include "game/combat/anim_event_manager.h"
#include "game/combat/balancing_tool.h"
#include "game/combat/fight_triggers.h"
#include "game/combat/opponent_data.h"
#include "game/combat/player_controller.h"
#include "game/core/data_ctrl.h"
#include "game/core/events_manager.h"
#include "game/core/game_config.h"
#include "game/core/game_manager.h"
#include "game/presentation/message_manager.h"
#include "game/presentation/ui_manager.h"
#include "game/progression/item_manager.h"
#include "game/rewards/daily_mission_manager.h"

namespace game {
namespace {

constexpr int kCertain = 1000;  // probabilities count in tenths of a percent
// ExpIncrease closes only a twentieth of the gap each frame, so EXP creeps towards its target
// without quite meeting it. With a threshold of 100 the level is granted from about 99.99.
constexpr float kLevelUpTolerance = 0.01f;

// What the items give, as the inventory reports it: the equipped weapon's and costume's buffs and
// ranks and every relic's buff. Neutral (relic levels 0) without an inventory in the scene.
struct ItemInputs {
  float weapon = 1, costume = 1;
  int weaponRank = 0, costumeRank = 0;
  // Relics 6 and 8 start at 0 because their buffs are added to a base; the relics used as factors
  // start at 1. Mixing the two up would wipe out a product or inflate a sum.
  std::array<float, 10> relic{1, 1, 1, 1, 1, 1, 0, 1, 0, 1};
};

ItemInputs CurrentItemInputs() {
  ItemInputs inputs;
  ItemManager* items = ItemManager::Instance;
  if (items == nullptr) return inputs;
  WeaponSetting& weapon = items->CurrentWeapon();
  CostumeSetting& costume = items->CurrentCostume();
  inputs.weapon = weapon.Buff();
  inputs.costume = costume.Buff();
  inputs.weaponRank = weapon.ID();
  inputs.costumeRank = costume.ID();
  // Stops at the shorter of the two lists, so a relic the inventory does not know keeps its
  // neutral value.
  for (int id = 0; id < static_cast<int>(inputs.relic.size()) && id < items->RelicMaxId(); ++id) {
    inputs.relic[static_cast<size_t>(id)] = items->GetRelicSettingByID(id).Buff();
  }
  return inputs;
}

const BalancingConfig& Config() {
  return BalancingTool::Current();
}

}  // namespace

PlayerData::PlayerData() {
  Instance = this;
  playerMaxLv = kMaxPlayerLevel;
}

PlayerData::~PlayerData() {
  // Clears the pointer only if it still names this object, so a successor that has already
  // registered stays reachable.
  if (Instance == this) Instance = nullptr;
}

void PlayerData::Start() {
  // The target starts level with the saved EXP, so the bar does not move until something raises
  // destiExp.
  destiExp = DataCtrl::CurrentExp;
  PlayerSpriteUpdate();
  hitValue = 0;
  criticalValue = 0;
  counterDamagePow = Config().counterDamagePower;
  defenseDamagePow = Config().defenseDamagePower;
  PlayerReload();
  CriticalAddedPow();
}

// Hiding every splash also makes its spot available again to PlayerBloodEffect, which picks among
// hidden ones.
void PlayerData::PlayerReload() {
  for (engine::Image* spot : PlayerBlood) {
    if (spot != nullptr) spot->node().SetActive(false);
  }
  if (playerFlags != nullptr) playerFlags->ClearAll();
  hitValue = 0;
  criticalValue = 0;
}

// Counts the active images themselves, so there is no separate tally to keep in step when
// PlayerReload hides them.
int PlayerData::BloodShown() const {
  return static_cast<int>(
      std::count_if(PlayerBlood.begin(), PlayerBlood.end(),
                    [](const engine::Image* spot) { return spot != nullptr && spot->node().activeSelf(); }));
}

// Adds at most one splash per call, and only in a challenge. With 55 % of the hit points left the
// limit is 10 - 5 = 5 splashes; with 15 % left it is 2 + (10 - 1) = 11, as far as there are spots
// for them.
void PlayerData::PlayerBloodEffect() {
  if (!GameManager::InChallenge()) return;
  if (BloodSprite.empty() || playerMaxHpSum <= 0) return;
  const int missing = static_cast<int>(std::count(PlayerBlood.begin(), PlayerBlood.end(), nullptr));
  const int usable = static_cast<int>(PlayerBlood.size()) - missing;
  const int shown = BloodShown();
  // The random search below relies on this: past this line at least one spot is both present and
  // hidden, so the loop has something to find.
  if (shown >= usable) return;
  // The weaker the fighter, the more splashes it may carry: one per tenth of hit points lost, and up
  // to three more when nearly down.
  const float r = static_cast<float>(DataCtrl::PlayerCurrentHp / playerMaxHpSum);
  const int extra = r < 0.1f ? 3 : r < 0.2f ? 2 : r < 0.3f ? 1 : 0;
  if (r >= 0.95f || shown >= extra + (10 - static_cast<int>(r * 10))) return;
  engine::Random& random = engine().random();
  engine::Image* spot = nullptr;
  while (spot == nullptr) {
    engine::Image* candidate =
        PlayerBlood[static_cast<size_t>(random.Range(0, static_cast<int>(PlayerBlood.size())))];
    if (candidate != nullptr && !candidate->node().activeSelf()) spot = candidate;
  }
  spot->spriteId = BloodSprite[static_cast<size_t>(random.Range(0, static_cast<int>(BloodSprite.size())))];
  spot->node().SetActive(true);
}

// The item IDs serve directly as frame numbers. Without an inventory the earlier frames stay and
// nothing is written to the look.
void PlayerData::PlayerSpriteUpdate() {
  ItemManager* items = ItemManager::Instance;
  if (items == nullptr) return;
  weaponFrame = items->CurrentWeapon().ID();
  costumeFrame = items->CurrentCostume().ID();
  WriteLook();
}

void PlayerData::WriteLook() {
  if (look == nullptr) return;
  look->costume = costumeFrame;
  look->weapon = weaponFrame;
  look->face = faceFrame;
  look->sweat = sweatFrame;
}

// Only one critical tier is rolled at a time: the next takes over once the one below is certain. A
// critical chance of 250 is rolled as it is; at 1000 with a super chance of 40, the roll is 40 and
// the super power applies. UpdateAllPlayerDatas then moves the certain tier's power into every
// blow, so a change to these stats needs both methods.
void PlayerData::CriticalAddedPow() {
  const ItemInputs items = CurrentItemInputs();
  const int cp = DataCtrl::PlayerCriticalProbability;
  const int sp = DataCtrl::PlayerSuperCriticalProbability;
  int probability = 0;
  if (cp < kCertain) {
    probability = cp;
    appliedCriticalPower = DataCtrl::PlayerCriticalPower * items.relic[1];
  } else if (sp < kCertain) {
    probability = sp;
    appliedCriticalPower = DataCtrl::PlayerSuperCriticalPower * items.relic[9];
  } else {
    probability = DataCtrl::PlayerUltraCriticalProbability;
    appliedCriticalPower = DataCtrl::PlayerUltraCriticalPower;
  }
  if (PlayerController::Instance != nullptr) PlayerController::Instance->probability = probability;
}

// Every result is assigned afresh from its inputs, never scaled from its old value, so repeated
// calls do not compound. The order matters: the sums need the fever, level and critical factors,
// and the costs need the sums.
void PlayerData::UpdateAllPlayerDatas() {
  const BalancingConfig& config = Config();
  const ItemInputs items = CurrentItemInputs();
  const bool fever = DataCtrl::IsFever;
  // The rewarded-ad buffs: 2 while they run.
  const AdsBuffManager* buffs = AdsBuffManager::Instance;
  const double ability = buffs != nullptr ? buffs->adsAbilityBuff : 1;
  const double goldExp = buffs != nullptr ? buffs->adsGoldExpBuff : 1;
  const double k = kContentBonus;

  playerLvBuff = config.playerLvlBuffMultiplier * static_cast<float>(DataCtrl::PlayerLvl.Get()) +
                 config.playerLvlBuffBonus;  // single precision
  if (fever) {
    // Relic 8 counts only during fever, while relic 6 raises the attack speed in both cases.
    _feverBuffSum = config.feverBuffBaseFeverOn + items.relic[8];
    _playerAttackSpeedSum = config.playerAttackSpeedSumBaseFeverOn + items.relic[6];
  } else {
    _feverBuffSum = config.feverBuffBaseFeverOff;
    _playerAttackSpeedSum = config.playerAttackSpeedSumBaseFeverOff + items.relic[6];
  }
  if (PlayerController::Instance != nullptr) PlayerController::Instance->counterAttackBuff = items.relic[6];

  const int cp = DataCtrl::PlayerCriticalProbability;
  const int sp = DataCtrl::PlayerSuperCriticalProbability;
  // Holds the power of the tiers that have become certain, now part of each blow. With a critical
  // chance of 1000, a critical power of 2 and a relic factor of 1.5, it is 3 until the super
  // chance is certain too.
  if (cp < kCertain) {
    _criticalAddedPowerSum = 1;
  } else if (sp < kCertain) {
    _criticalAddedPowerSum = DataCtrl::PlayerCriticalPower * items.relic[1];
  } else {
    _criticalAddedPowerSum =
        DataCtrl::PlayerCriticalPower * items.relic[1] * DataCtrl::PlayerSuperCriticalPower * items.relic[9];
  }

  const double level = playerLvBuff;
  const double power = DataCtrl::PlayerPower, maxHp = DataCtrl::PlayerMaxHp,
               maxStamina = DataCtrl::PlayerMaxStamina;
  const double w = items.weapon, c = items.costume;
  playerPowerSum =
      _feverBuffSum * (level * power * _criticalAddedPowerSum * w * items.relic[0]) * k * ability * 2;
  playerMaxHpSum = level * maxHp * c * items.relic[2] * k * ability * 2;
  playerMaxStaminaSum = level * maxStamina * c * items.relic[3] * k * ability * 2;
  // Previews of the three sums above with one more point of power, or ten more hit points or
  // stamina, at the same player level. A change to a formula above has to be repeated here.
  powerNextLvSum =
      _feverBuffSum * (_criticalAddedPowerSum * (level * (power + 1)) * w * items.relic[0]) * k * ability * 2;
  hpNextLvSum = level * (maxHp + 10) * c * items.relic[2] * k * ability * 2;
  staminaNextLvSum = level * (maxStamina + 10) * c * items.relic[3] * k * ability * 2;

  // Only lowers: when fever or a buff ends and the maximum shrinks, the surplus goes, but a larger
  // maximum does not refill the bar. The sliders are updated after this so that they show the
  // trimmed values.
  if (DataCtrl::PlayerCurrentHp > playerMaxHpSum) DataCtrl::PlayerCurrentHp = playerMaxHpSum;
  if (DataCtrl::PlayerCurrentStamina > playerMaxStaminaSum)
    DataCtrl::PlayerCurrentStamina = playerMaxStaminaSum;
  if (UIManager::instance != nullptr) UIManager::instance->PlayerHpStaminaSliderUpdate();

  goldBuffSum = static_cast<float>(items.weapon * items.relic[4] * static_cast<float>(k) *
                                   static_cast<float>(goldExp) * 2.0f);
  expBuffSum = static_cast<float>(items.weapon * items.relic[5] * static_cast<float>(k) *
                                  static_cast<float>(goldExp) * 2.0f);
  _goldModeRewardOpponentPow = config.goldModeRewardOpponentMultiplier;
  // Zeroed first, so that without a roster the rewards read 0 and not those of an earlier
  // opponent.
  goldRewardSum = expRewardSum = goldModeRewardSum = 0;
  if (const OpponentData* roster = OpponentData::instance) {
    const auto at = [](const std::vector<double>& table, int entry) {
      return entry >= 0 && static_cast<size_t>(entry) < table.size() ? table[static_cast<size_t>(entry)]
                                                                     : 0.0;
    };
    goldRewardSum = at(roster->opponentGoldReward, DataCtrl::CurrentOpponent) * goldBuffSum;
    expRewardSum = at(roster->opponentExpReward, DataCtrl::CurrentOpponent) * expBuffSum;
    // ChallengeLv counts from 1 and the table from 0. A level of 0 gives entry -1, which the
    // lookup turns into a reward of 0.
    goldModeRewardSum =
        at(roster->opponentGoldReward, DataCtrl::ChallengeLv - 1) * goldBuffSum * _goldModeRewardOpponentPow;
  }

  // Rank 0 leaves the factor at 1, and each rank takes off the same step: a multiplier of 0.01 at
  // rank 5 gives 0.95.
  staminaReduceBuff = 1 - config.staminaReduceBuffIndexMultiplier * static_cast<float>(items.weaponRank);
  defenseBuff = 1 - config.defenseBuffIndexMultiplier * static_cast<float>(items.costumeRank);
  // The attack cost follows the power, so it rises with fever and criticals, while defending and
  // avoiding cost a share of the stamina bar.
  attackCost = playerPowerSum * config.attackCostMultiplier * staminaReduceBuff;
  defenseCost = playerMaxStaminaSum * config.defenseCostMultiplier * staminaReduceBuff;
  avoidCost = playerMaxStaminaSum * config.avoidCostMultiplier * staminaReduceBuff;
  restCost = 0;
  const float parryPercent =
      GameConfig::Instance != nullptr ? GameConfig::Instance->parryStaminaPercentCost : 0;
  // A percentage of the full bar, without the weapon's reduction: 5 percent of 200 is 10.
  blockCost = playerMaxStaminaSum * parryPercent / 100;
  staminaCost = {attackCost, defenseCost, avoidCost, restCost};
}

// Moves a twentieth of the remaining gap per call, whatever the frame time: from 0 towards 100 it
// goes to 5, then 9.75.
void PlayerData::ExpIncrease() {
  double exp = DataCtrl::CurrentExp;
  if (exp < destiExp) {
    exp += (destiExp - exp) / 20;
    DataCtrl::CurrentExp = exp;
  }
  LevelUpIfDue(exp);
}

void PlayerData::SettleExp() {
  // One level a round, as the frames would have gained them, but all now; a level's EXP table ends at
  // the cap, so this ends too.
  for (int round = 0; round <= playerMaxLv; ++round) {
    // After a level-up the saved EXP is 0 and destiExp holds what was carried over, so the larger
    // value is what the next round has to test.
    const double exp = std::max(DataCtrl::CurrentExp.Get(), destiExp);
    DataCtrl::CurrentExp = exp;
    if (!LevelUpIfDue(exp)) break;
  }
}

// Grants at most one level and tells whether it did; lvExp is indexed by the level being left. At
// the cap, or past the end of the table, EXP may go on growing without effect.
bool PlayerData::LevelUpIfDue(double exp) {
  const int level = DataCtrl::PlayerLvl;
  const GameManager* manager = GameManager::instance;
  if (manager == nullptr || level >= playerMaxLv || static_cast<size_t>(level) >= manager->lvExp.size())
    return false;
  if (exp < manager->lvExp[static_cast<size_t>(level)] - kLevelUpTolerance) return false;

  DataCtrl::CurrentExp = 0.0;
  destiExp = 0;
  const int newLevel = level + 1;
  DataCtrl::PlayerLvl = newLevel;
  if (UIManager::instance != nullptr) UIManager::instance->ExpSliderSetting();
  // The new level is already saved here, but the sums are still those of the old one; they are
  // rebuilt further down.
  EventsManager::OnPlayerLevelChanged.Raise(newLevel);
  MessageManager::Show(8);  // "level_up" with the new level
  // destiExp02 holds EXP left over for later levels. With 200 left and 150 needed for the next
  // level, the target becomes 200 and 50 remains for the level after; a remainder of 0 or less
  // ends the chain.
  if (destiExp02 > 0 && newLevel < playerMaxLv) {
    destiExp = destiExp02;
    destiExp02 -= manager->lvExp[static_cast<size_t>(newLevel)];
  }
  UpdateAllPlayerDatas();
  if (UIManager::instance != nullptr) UIManager::instance->LvTextUpdate();
  DailyMissionManager::Report("D_Player_Level_Up", 1);
  return true;
}

void PlayerData::Update(float dt) {
  const bool fever = DataCtrl::IsFever;
  const AnimEventManager* flags = playerFlags;
  // Stamina and hit points are read once, before a possible level-up. The later steps work on
  // these copies but against the sums as they stand after it.
  const double stamina = DataCtrl::PlayerCurrentStamina;
  const double hp = DataCtrl::PlayerCurrentHp;

  // 1. Sweat. A blow may overdraw the stamina far below zero before step 6 clamps it (its cost grows
  // with the power), so the share is held to the bar's range before it becomes a whole number.
  sweatFrame = fever || playerMaxStaminaSum <= 0
                   ? 0
                   : (100 - static_cast<int>(std::clamp(stamina / playerMaxStaminaSum, 0.0, 1.0) * 100)) / 10;

  // 2. EXP and at most one level-up.
  ExpIncrease();

  // 3. Animation speed.
  const bool attacking = flags != nullptr &&
                         (flags->isAttack || flags->isCounterAttack || flags->isDefenseAttack) &&
                         !flags->isStun && !flags->isDefenseStun;
  // The attack speed applies only while a blow is under way and the fighter is not staggered.
  animationSpeed = attacking ? _playerAttackSpeedSum
                             : (fever ? Config().playerAnimSpeedFeverOn : Config().playerAnimSpeedFeverOff);

  // 4. Face timers.
  if (hitValue > 0) hitValue -= dt;
  if (criticalValue > 0) criticalValue -= dt;

  // 5. Face.
  const bool won = flags != nullptr && flags->isWin;
  const bool exhausted = flags != nullptr && flags->isExhausted;
  const bool stunned = flags != nullptr && (flags->isStun || flags->isDefenseStun);
  const double share = playerMaxHpSum > 0 ? hp / playerMaxHpSum : 0;
  // The first match wins, so the order is the priority: an exhausted fighter with no hit points
  // shows 10, not 8, and a fresh hit hides the critical face.
  faceFrame = won                 ? 7
              : exhausted         ? 10
              : hp <= 0           ? 8
              : hitValue > 0      ? 6
              : criticalValue > 0 ? 4
              : stunned           ? 11
              : fever             ? 5
              : share >= 0.75     ? 0
              : share >= 0.5      ? 1
              : share >= 0.25     ? 2
                                  : 3;
  WriteLook();

  // 6. Stamina, unless the opponent has won.
  const BalancingConfig& config = Config();
  if (opponentFlags == nullptr || !opponentFlags->isWin) {
    double next = stamina;
    // The rates do not add up: exhaustion uses its own, and idling, resting or fever share the
    // other. Outside these cases, as in a normal attack, nothing comes back.
    if (exhausted) {
      next += playerMaxStaminaSum * config.staminaChargingWhenExhaustedMultiplier * dt;
    } else if ((hp > 0 && (flags == nullptr || flags->isIdle)) || (flags != nullptr && flags->isRest) ||
               fever) {
      next += playerMaxStaminaSum * config.staminaChargingMultiplier * dt;
    }
    // Also lifts an overdrawn value back to 0. The inner max keeps the upper bound from falling
    // below the lower one, which std::clamp requires.
    next = std::clamp(next, 0.0, std::max(playerMaxStaminaSum, 0.0));
    // Written only on a change, so a full bar does not store the same value every frame.
    if (next != stamina) DataCtrl::PlayerCurrentStamina = next;
  }

  // 7. Hit points, never in a challenge.
  if (GameManager::InChallenge()) return;
  double nextHp = hp;
  if (exhausted) {
    nextHp += playerMaxHpSum * config.hpRegenWhenExhaustedMultiplier * dt;
    // Exhaustion lasts until the bar is full again. The test comes before the cap below, so
    // overshooting the maximum counts as full.
    if (nextHp >= playerMaxHpSum) {
      if (playerFlags != nullptr) playerFlags->AllFalse();
      // The animator leaves the exhausted pose for idle; the idle clip's AllFalse clears the flag again.
      const PlayerController* controller = PlayerController::Instance;
      if (controller != nullptr && controller->playerAnim != nullptr) {
        controller->playerAnim->SetBool(triggers::ToIdle, true);
      }
    }
  } else {
    nextHp += playerMaxHpSum * config.hpRegenMultiplier * dt;
  }
  nextHp = std::min(nextHp, playerMaxHpSum);
  if (nextHp != hp) DataCtrl::PlayerCurrentHp = nextHp;
}

void PlayerData::Inspect(engine::Inspector& inspector) const {
  inspector.Field("playerPowerSum", playerPowerSum);
  inspector.Field("playerMaxHpSum", playerMaxHpSum);
  inspector.Field("playerMaxStaminaSum", playerMaxStaminaSum);
  inspector.Field("appliedCriticalPower", appliedCriticalPower);
  inspector.Field("goldRewardSum", goldRewardSum);
  inspector.Field("expRewardSum", expRewardSum);
  inspector.Field("destiExp", destiExp);
  inspector.Field("faceFrame", faceFrame);
  inspector.Field("sweatFrame", sweatFrame);
  inspector.Field("costumeFrame", costumeFrame);
  inspector.Field("weaponFrame", weaponFrame);
  inspector.Field("bloodShown", BloodShown());
}

}  // namespace game
