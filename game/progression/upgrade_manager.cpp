/*
 * Sells the seven stat upgrades of the upgrade panel and draws their rows. Saved stats, levels and
 * undiscounted prices live in DataCtrl; _upgradeCost holds the gold prices after relic 7's
 * discount, and Start must fill it before UpgradeBtn can charge the right amount. A purchase
 * checks, pays, raises the stat, then refreshes prices and PlayerData. Holding a button sets a
 * flag after a delay, and Update turns that flag into a purchase each frame while the panel is
 * open. Row numbers 0 to 6 index every table here, so their order must stay the same throughout.
 */
#include "game/progression/upgrade_manager.h"

#include <cmath>

#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/text/number_format.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/combat/balancing_tool.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/core/events_manager.h"
#include "game/core/game_config.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/big_number.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/message_manager.h"
#include "game/presentation/panel_on_off_manager.h"
#include "game/progression/item_manager.h"
#include "game/progression/upgrade_frame.h"
#include "game/rewards/daily_mission_manager.h"
#include "game/rewards/tutorial_manager.h"

namespace game {
namespace {

// Probabilities count tenths of a percent, so 1000 is 100%.
constexpr int kCertain = 1000;

bool UseBalancing() {
  // Without a GameConfig the fixed gains and multipliers apply.
  return GameConfig::Instance != nullptr && GameConfig::Instance->useBalancing;
}

// step x (level / stepSize + 1), in single precision.
float BalancedGain(float step, float stepSize, int level) {
  // Level 0 gives step itself; step 2 with stepSize 10 at level 5 gives 2 × (0.5 + 1) = 3. The
  // cast keeps 5 / 10 from becoming 0 if stepSize were ever made whole, and stepSize must not be
  // 0.
  return step * (static_cast<float>(level) / stepSize + 1.0f);
}

// The relics read here (1, 7 and 9) are multipliers: neutral is 1 without an inventory.
float RelicBuff(int id) {
  ItemManager* items = ItemManager::Instance;
  // An ID at or above RelicMaxId also gives the neutral 1, so the lookup is made only for relics
  // the inventory has.
  return items != nullptr && id < items->RelicMaxId() ? items->GetRelicSettingByID(id).Buff() : 1.0f;
}

const engine::Culture& PlayerCulture() {
  const engine::Engine* engine = engine::Engine::Current();
  // Number texts can be asked for with no engine running, and then use the invariant format.
  return engine != nullptr ? engine->culture() : engine::Culture::Invariant();
}

std::string Big(double value) {
  return ChangeNumber(value, PlayerCulture());
}

std::string Percent(double tenths) {
  // 125 tenths become 12.5; the caller adds the percent sign.
  return engine::FormatNumber(tenths * 0.1, engine::NumberPattern::GroupedOneDecimal, PlayerCulture())
      .ToString();
}

void SetText(engine::Text* text, std::string value) {
  // Rows need not have every label wired: a missing one is skipped here, so callers do not check.
  if (text != nullptr) text->text = std::move(value);
}

}  // namespace

UpgradeManager::UpgradeManager() {
  instance = this;
}

UpgradeManager::~UpgradeManager() {
  // If a newer manager has already taken over instance, destroying this one must not clear it.
  if (instance == this) instance = nullptr;
}

void UpgradeManager::Start() {
  const BalancingConfig& config = BalancingTool::Current();
  // Both multipliers are read once here, while the Get...Increase methods read the balancing
  // values at each call. A normal price grows by 3% a purchase and a probability price by 7%
  // unless balancing replaces them.
  _upgradePow = UseBalancing() ? config.upgradeCostMultiplier : 1.03f;
  _upgradeProbabilityPow = UseBalancing() ? config.upgradeProbabilityCostMultiplier : 1.07f;
  _superCriticalGemCost = 10;
  UpgradeNameInfoSetting();
  _isUpgradeBtnDown.fill(false);
}

void UpgradeManager::UpgradeNameInfoSetting() {
  // Row 5 is passed over by UpdateUpgradeCost, so this is what gives its gold price the value 0.
  _upgradeCost.fill(0);
  UpdateUpgradeCost();
  UpdateText();
}

void UpgradeManager::UpdateUpgradeCost() {
  const float relic7 = RelicBuff(7);
  // Listed in row order, with a placeholder at 5, so that the loop can use one index for both
  // arrays.
  const double stored[kRows] = {DataCtrl::PlayerPowerCost,
                                DataCtrl::PlayerCriticalPowerCost,
                                DataCtrl::PlayerCriticalProbabilityCost,
                                DataCtrl::PlayerMaxHpCost,
                                DataCtrl::PlayerMaxStaminaCost,
                                0,
                                DataCtrl::PlayerSuperCriticalProbabilityCost};
  for (int row = 0; row < kRows; ++row) {
    if (row == 5) continue;  // bought with gems
    // The discount is taken from the stored price and never written back, so it cannot compound.
    // With relic 7 at level 1, 103 × 0.999 = 102.897 is charged as 102.
    _upgradeCost[static_cast<size_t>(row)] = std::floor(stored[row] * static_cast<double>(relic7));
  }
}

void UpgradeManager::UpdateText() {
  // The order is relied on elsewhere: RelicSetting::InfoText picks relic names from rows 0, 1, 3,
  // 4 and 5 of upgradeName.
  const std::string* keys[kRows] = {&attackPowerID, &criticalAttackPowerID, &criticalAttackProbaID, &healthID,
                                    &staminaID,     &superCriticalPowerID,  &superCriticalProbaID};
  for (int row = 0; row < kRows; ++row)
    upgradeName[static_cast<size_t>(row)] = LocalizationManager::Text(*keys[row]);
  // The names are copies made at this moment, so a change of language shows only after this runs
  // again.
  for (engine::Text* text : lockText) SetText(text, LocalizationManager::Text(unlockCriticalProbaID));
}

double UpgradeManager::GetPowerIncrease() const {
  // One point of power per purchase; with balancing the gain rises with the level already reached.
  if (!UseBalancing()) return 1;
  const BalancingConfig& c = BalancingTool::Current();
  return BalancedGain(c.upgradePowerIncrementStep, c.upgradePowerStepSize, DataCtrl::PlayerPowerLv);
}
float UpgradeManager::GetCritPowerIncrease() const {
  // Critical power is a multiplier, so 0.01 moves 1.50 to 1.51, one percentage point.
  if (!UseBalancing()) return 0.01f;
  const BalancingConfig& c = BalancingTool::Current();
  return BalancedGain(c.upgradeCritPowerIncrementStep, c.upgradeCritPowerStepSize,
                      DataCtrl::PlayerCriticalPowerLv);
}
int UpgradeManager::GetCritProbaIncrease() const {
  // One unit is a tenth of a percent, so at this gain it takes ten purchases to add 1%.
  if (!UseBalancing()) return 1;
  const BalancingConfig& c = BalancingTool::Current();
  // The cast drops the fraction: a computed 2.9 adds 2.
  return static_cast<int>(BalancedGain(c.upgradeCritProbaIncrementStep, c.upgradeCritProbaStepSize,
                                       DataCtrl::PlayerCriticalProbabilityLv));
}
int UpgradeManager::GetMaxHpIncrease() const {
  // Hit points and stamina are whole numbers and both grow by 10 a purchase without balancing.
  if (!UseBalancing()) return 10;
  const BalancingConfig& c = BalancingTool::Current();
  return static_cast<int>(
      BalancedGain(c.upgradeMaxHpIncrementStep, c.upgradeMaxHpStepSize, DataCtrl::PlayerMaxHpLv));
}
int UpgradeManager::GetMaxStaminaIncrease() const {
  if (!UseBalancing()) return 10;
  const BalancingConfig& c = BalancingTool::Current();
  return static_cast<int>(BalancedGain(c.upgradeMaxStaminaIncrementStep, c.upgradeMaxStaminaStepSize,
                                       DataCtrl::PlayerMaxStaminaLv));
}
float UpgradeManager::GetSuperCritPowerIncrease() const {
  if (!UseBalancing()) return 0.01f;
  const BalancingConfig& c = BalancingTool::Current();
  // Truncated like the whole-number rows.
  return std::trunc(BalancedGain(c.upgradeSuperCritPowerIncrementStep, c.upgradeSuperCritPowerStepSize,
                                 DataCtrl::PlayerSuperCriticalPowerLv));
}
int UpgradeManager::GetSuperCritProbaIncrease() const {
  // Counted in the same tenths of a percent as the plain critical probability.
  if (!UseBalancing()) return 1;
  const BalancingConfig& c = BalancingTool::Current();
  return static_cast<int>(BalancedGain(c.upgradeSuperCritProbaIncrementStep, c.upgradeSuperCritProbaStepSize,
                                       DataCtrl::PlayerSuperCriticalProbabilityLv));
}

void UpgradeManager::UpgradeBtn(int num) {
  // Everything below indexes seven-entry tables with num, so other values must stop here.
  if (num < 0 || num >= kRows) return;
  // Taken once, so the amount checked against the gold is the amount paid.
  const double price = _upgradeCost[static_cast<size_t>(num)];
  // 1. Gate.
  if ((num == 2 && DataCtrl::PlayerCriticalProbability >= kCertain) ||
      (num == 6 && DataCtrl::PlayerSuperCriticalProbability >= kCertain)) {
    // Refusals return before anything is paid or changed, so a refused purchase has no effect
    // beyond its message.
    MessageManager::Show(28);  // "this_is_max_level"
    return;
  }
  // Split off before the gold check because row 5 has a gold price of 0, which any purse would
  // meet.
  if (num == 5) {
    if (DataCtrl::Gem < _superCriticalGemCost) {
      MessageManager::Show(2);  // "not_enough_gems"
      return;
    }
  } else if (DataCtrl::Gold < price) {
    MessageManager::Show(1);  // "not_enough_gold"
    return;
  }
  // 2. Pay.
  static constexpr const char* kSources[kRows] = {"upgrade_power",
                                                  "upgrade_critical_power",
                                                  "upgrade_critical_probability",
                                                  "upgrade_health",
                                                  "upgrade_stamina",
                                                  "upgrade_super_critical_power",
                                                  "upgrade_super_critical_probability"};
  if (num == 5) {
    EventsManager::GemValueChanged(-_superCriticalGemCost, kSources[5]);
  } else {
    // Pays the discounted price, while the growth below works on the undiscounted one in DataCtrl.
    EventsManager::GoldValueChanged(-price, kSources[num]);
  }
  // 3. Grow: the gain from the level before this purchase, then the level and the price.
  const double pow = static_cast<double>(_upgradePow);
  // The multipliers are floats widened to double, so 1.03f acts as about 1.02999997. Writing 1.03
  // as a double instead would slowly shift the prices.
  const double probabilityPow = static_cast<double>(_upgradeProbabilityPow);
  // May be null: the purchase is still stored in DataCtrl, and just the recomputation is left out.
  PlayerData* stats = PlayerData::Instance;
  switch (num) {
    case 0:
      DataCtrl::PlayerPower = DataCtrl::PlayerPower + GetPowerIncrease();
      DataCtrl::PlayerPowerLv = DataCtrl::PlayerPowerLv + 1;
      // Stored with its fraction, so rounding does not build up: 100 becomes about 103, then about
      // 106.09. Only the charged price is floored.
      DataCtrl::PlayerPowerCost = DataCtrl::PlayerPowerCost * pow;
      break;
    case 1:
      DataCtrl::PlayerCriticalPower = DataCtrl::PlayerCriticalPower + GetCritPowerIncrease();
      DataCtrl::PlayerCriticalPowerLv = DataCtrl::PlayerCriticalPowerLv + 1;
      DataCtrl::PlayerCriticalPowerCost = DataCtrl::PlayerCriticalPowerCost * pow;
      break;
    case 2:
      DataCtrl::PlayerCriticalProbability = DataCtrl::PlayerCriticalProbability + GetCritProbaIncrease();
      DataCtrl::PlayerCriticalProbabilityLv = DataCtrl::PlayerCriticalProbabilityLv + 1;
      // Uses the steeper multiplier: 100 becomes about 107 where the other rows reach 103.
      DataCtrl::PlayerCriticalProbabilityCost = DataCtrl::PlayerCriticalProbabilityCost * probabilityPow;
      // 4. The super-critical row opens at the price this row had reached.
      if (DataCtrl::PlayerCriticalProbability >= kCertain) {
        if (stats != nullptr) stats->UpdateAllPlayerDatas();
        // The price has already grown for this purchase: if it went from 200 to 214, the
        // super-critical row opens at 214. The gate refuses row 2 from 1000 on, so this runs just
        // for the purchase that crosses the limit.
        DataCtrl::PlayerSuperCriticalProbabilityCost = DataCtrl::PlayerCriticalProbabilityCost.Get();
      }
      break;
    case 3:
      DataCtrl::PlayerMaxHp = DataCtrl::PlayerMaxHp + GetMaxHpIncrease();
      DataCtrl::PlayerMaxHpLv = DataCtrl::PlayerMaxHpLv + 1;
      DataCtrl::PlayerMaxHpCost = DataCtrl::PlayerMaxHpCost * pow;
      break;
    case 4:
      DataCtrl::PlayerMaxStamina = DataCtrl::PlayerMaxStamina + GetMaxStaminaIncrease();
      DataCtrl::PlayerMaxStaminaLv = DataCtrl::PlayerMaxStaminaLv + 1;
      DataCtrl::PlayerMaxStaminaCost = DataCtrl::PlayerMaxStaminaCost * pow;
      break;
    case 5:
      DataCtrl::PlayerSuperCriticalPower = DataCtrl::PlayerSuperCriticalPower + GetSuperCritPowerIncrease();
      DataCtrl::PlayerSuperCriticalPowerLv = DataCtrl::PlayerSuperCriticalPowerLv + 1;
      DataCtrl::PlayerSuperCriticalPowerCost = DataCtrl::PlayerSuperCriticalPowerCost * pow;
      break;
    case 6:
      DataCtrl::PlayerSuperCriticalProbability =
          DataCtrl::PlayerSuperCriticalProbability + GetSuperCritProbaIncrease();
      DataCtrl::PlayerSuperCriticalProbabilityLv = DataCtrl::PlayerSuperCriticalProbabilityLv + 1;
      DataCtrl::PlayerSuperCriticalProbabilityCost =
          DataCtrl::PlayerSuperCriticalProbabilityCost * probabilityPow;
      if (DataCtrl::PlayerSuperCriticalProbability >= kCertain) {
        if (stats != nullptr) stats->UpdateAllPlayerDatas();
        // The same handover one tier up, again with the price after its growth.
        DataCtrl::PlayerUltraCriticalProbabilityCost = DataCtrl::PlayerSuperCriticalProbabilityCost.Get();
      }
      break;
  }
  // 5. Report.
  if (num <= 4) {
    // Rows 5 and 6 do not count; each other purchase adds one to both missions.
    DailyMissionManager::Report("D_Upgrade_Buy", 1);
    DailyMissionManager::Report("D_Upgrade_30", 1);
  }
  // Raised once the new stat, level and price are in DataCtrl, so a listener reading them there
  // sees the result of the purchase.
  if (num == 0) PowerUpgrade.Raise();
  if (num == 3) HealthUpgrade.Raise();
  if (num == 4) StaminaUpgrade.Raise();
  // 6. Finish.
  if (AudioManager::instance != nullptr) AudioManager::instance->PlayEfx("UpgradeEfx");
  // Without this a held button would keep paying the old price, as the next purchase reads
  // _upgradeCost.
  UpdateUpgradeCost();
  if (stats != nullptr) {
    // Brings the derived sums up to date; the panel shows those, not the raw DataCtrl values, for
    // power, hit points and stamina.
    stats->CriticalAddedPow();
    stats->UpdateAllPlayerDatas();
  }
}

void UpgradeManager::IsUpgradeBtnDownBtn(int num) {
  // Pressing one row ends the hold on any other, so at most one flag is set at a time.
  _isUpgradeBtnDown.fill(false);
  _btnNum = num;
  // Without the cancel, the timer of an earlier quick press could fire during this one and start
  // the repeat before kHoldDelay is over.
  CancelInvoke("IsUpgradeBtnDownTrue");
  Invoke("IsUpgradeBtnDownTrue", kHoldDelay, [this] { IsUpgradeBtnDownTrue(); });
}

void UpgradeManager::IsUpgradeBtnDownTrue() {
  // The row was stored unchecked on the press, so the range is tested here before it is used as an
  // index.
  if (_btnNum >= 0 && _btnNum < kRows) _isUpgradeBtnDown[static_cast<size_t>(_btnNum)] = true;
}

void UpgradeManager::IsUpgradeBtnUp() {
  // Stops a running repeat; the cancel below covers a release before the delay ended. _btnNum
  // keeps the last pressed row, so the flag and not the number tells whether a button is held.
  _isUpgradeBtnDown.fill(false);
  CancelInvoke("IsUpgradeBtnDownTrue");
}

void UpgradeManager::Update(float /*dt*/) {
  const PanelOnOffManager* panels = PanelOnOffManager::instance;
  // A wired upgradePanel decides, parents included; otherwise entry 1 of the panel manager does,
  // once the list is known to be long enough. With neither, the panel counts as closed.
  const bool open = upgradePanel != nullptr
                        ? upgradePanel->activeInHierarchy()
                        : panels != nullptr && panels->Panel.size() > 1 && panels->Panel[1] != nullptr &&
                              panels->Panel[1]->activeSelf();
  if (!open) return;
  UpdateUpgradePanelText();
  // At most one purchase a frame, so the repeat speed follows the frame rate. The texts were drawn
  // just before, so the result shows in the next frame.
  if (_btnNum >= 0 && _btnNum < kRows && _isUpgradeBtnDown[static_cast<size_t>(_btnNum)]) UpgradeBtn(_btnNum);
}

// Overwrites what UpdateUpgradePanelText has just put in the row, so it has to be called after the
// row loop.
void UpgradeManager::MaximumState(UpgradeFrame& frame) {
  SetText(frame.infoText02, "100%");
  SetText(frame.upgradeText, LocalizationManager::Text(maximumID));
  SetText(frame.btnText, "");
  if (frame.costImg != nullptr) frame.costImg->SetActive(false);
  if (frame.btnImage != nullptr) frame.btnImage->spriteId = btnYellow;
}

// Redraws every wired row from the current values, then lays the locks and the maximum look on
// top. The order matters, since the row loop writes the normal state even for a row that is at its
// maximum.
void UpgradeManager::UpdateUpgradePanelText() {
  const PlayerData* stats = PlayerData::Instance;
  const int levels[kRows] = {DataCtrl::PlayerPowerLv,
                             DataCtrl::PlayerCriticalPowerLv,
                             DataCtrl::PlayerCriticalProbabilityLv,
                             DataCtrl::PlayerMaxHpLv,
                             DataCtrl::PlayerMaxStaminaLv,
                             DataCtrl::PlayerSuperCriticalPowerLv,
                             DataCtrl::PlayerSuperCriticalProbabilityLv};
  const double storedPrices[kRows] = {DataCtrl::PlayerPowerCost,
                                      DataCtrl::PlayerCriticalPowerCost,
                                      DataCtrl::PlayerCriticalProbabilityCost,
                                      DataCtrl::PlayerMaxHpCost,
                                      DataCtrl::PlayerMaxStaminaCost,
                                      0,
                                      DataCtrl::PlayerSuperCriticalProbabilityCost};
  const double gold = DataCtrl::Gold;
  const int gems = DataCtrl::Gem;
  for (int row = 0; row < kRows; ++row) {
    UpgradeFrame* frame = upgradeFrames[static_cast<size_t>(row)];
    if (frame == nullptr) continue;
    SetText(frame->infoText, _upgradeInfo[static_cast<size_t>(row)]);
    SetText(frame->nameText, upgradeName[static_cast<size_t>(row)]);
    SetText(frame->levelText, "Lv." + std::to_string(levels[row]));
    // Stays empty for power, hit points and stamina while there is no PlayerData, which clears the
    // label.
    std::string values;
    if ((row == 0 || row == 3 || row == 4) && stats != nullptr) {
      const double now = row == 0   ? stats->playerPowerSum
                         : row == 3 ? stats->playerMaxHpSum
                                    : stats->playerMaxStaminaSum;
      const double next = row == 0   ? stats->powerNextLvSum
                          : row == 3 ? stats->hpNextLvSum
                                     : stats->staminaNextLvSum;
      // These sums come from PlayerData, so they are as recent as its last recomputation.
      values = Big(now) + " -> " + Big(next);
    } else if (row == 1 || row == 5) {
      const double power =
          row == 1 ? DataCtrl::PlayerCriticalPower.Get() : DataCtrl::PlayerSuperCriticalPower.Get();
      // Critical power is raised by relic 1 and super-critical power by relic 9. A power of 1.5
      // with the relic at level 2 shows 1.5 × 1.2 × 100, that is 180%.
      const double relic = RelicBuff(row == 1 ? 1 : 9);
      values = Big(power * relic * 100) + "% -> " + Big((power + 0.01f) * relic * 100) + "%";
    } else if (row == 2 || row == 6) {
      const int probability = row == 2 ? DataCtrl::PlayerCriticalProbability.Get()
                                       : DataCtrl::PlayerSuperCriticalProbability.Get();
      values = Percent(probability) + "% -> " + Percent(probability + 1) + "%";
    }
    SetText(frame->infoText02, values);
    // MaximumState switches the cost icon off, so the normal state has to switch it on again.
    if (frame->costImg != nullptr) frame->costImg->SetActive(true);
    if (row == 5) {
      // The gem price is the same at every level and takes no relic discount.
      SetText(frame->btnText, std::to_string(_superCriticalGemCost));
      if (frame->btnImage != nullptr)
        frame->btnImage->spriteId = gems >= _superCriticalGemCost ? btnBlue : btnGrey;
    } else {
      SetText(frame->btnText, Big(_upgradeCost[static_cast<size_t>(row)]));
      if (frame->btnImage != nullptr) {
        frame->btnImage->spriteId = gold >= std::floor(storedPrices[row]) ? btnBlue : btnGrey;
      }
    }
  }
  // All locks go on first and are lifted below if earned, so the display also returns to locked
  // when the probability is lower again.
  for (engine::Node* lock : lockImage) {
    if (lock != nullptr) lock->SetActive(true);
  }
  if (DataCtrl::PlayerCriticalProbability > 999) {
    if (upgradeFrames[2] != nullptr) MaximumState(*upgradeFrames[2]);
    // Lifts the first two locks alone, and stops earlier if the list is shorter; a lock after them
    // stays on.
    for (size_t i = 0; i < lockImage.size() && i < 2; ++i) {
      if (lockImage[i] != nullptr) lockImage[i]->SetActive(false);
    }
  }
  if (DataCtrl::PlayerSuperCriticalProbability >= kCertain && upgradeFrames[6] != nullptr) {
    MaximumState(*upgradeFrames[6]);
  }
}

void UpgradeManager::MenuButtonOnOff() {
  if (menuButton == nullptr) return;
  // Hidden only while the tutorial runs: a player who never gets one (EXP already 10 or more) keeps
  // the button, although the tutorial is not marked done yet.
  menuButton->SetActive(!TutorialManager::TutorialRunning());
}

void UpgradeManager::Inspect(engine::Inspector& inspector) const {
  // These are the prices after the discount and the flooring, with 0 for the gem row.
  inspector.Field("costs", std::vector<double>(_upgradeCost.begin(), _upgradeCost.end()));
  inspector.Field("held", _btnNum);
}

}  // namespace game
