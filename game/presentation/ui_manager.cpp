/*
 * Writes the game screen's bars, texts and buttons from the shared combat and progress state.
 * Start saves the stamina color and sets the bars' ranges; Update then refreshes values each
 * frame, while gold and gem texts follow change events. Bar maximums mostly come from separate
 * methods, to be called again when a maximum or the level changes. The pale bars behind the health
 * and stamina bars are moved last, because they chase the values just written. Pop-up texts and
 * the stamina flash end through delayed calls.
 */
#include "game/presentation/ui_manager.h"

#include <cmath>

#include "engine/device/device.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/text/number_format.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ads/shop_manager.h"
#include "game/combat/challenge_manager.h"
#include "game/combat/gold_mode_manager.h"
#include "game/combat/opponent_data.h"
#include "game/combat/opponent_manager.h"
#include "game/combat/player_controller.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/core/events_manager.h"
#include "game/core/game_manager.h"
#include "game/presentation/big_number.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/option_manager.h"
#include "game/progression/gacha_manager.h"
#include "game/progression/item_manager.h"
#include "game/progression/my_info_manager.h"
#include "game/progression/upgrade_manager.h"
#include "game/rewards/achieve_manager.h"
#include "game/rewards/daily_reward_manager.h"
#include "game/rewards/premium_mode_manager.h"

namespace game {
namespace {

// Needs a running engine, whose culture decides how the number is written.
std::string Big(double value) {
  return ChangeNumber(value, engine::Engine::Current()->culture());
}

// Writes only a changed text, without copying it first: these run every frame.
void SetText(engine::Text* text, std::string_view value) {
  if (text != nullptr && text->text != value) text->text.assign(value);
}

// "50.00%", with full health as "100%" and none as "0%". The second override wins, so a bar whose
// maximum is 0 too (nothing loaded yet) shows "0%".
std::string HealthPercent(double hp, double maxHp) {
  if (hp <= 0) return "0%";
  if (hp == maxHp) return "100%";
  // The zero test avoids a division by zero when health is left but the maximum is 0. Otherwise 1
  // of 3 gives 33.33 after formatting to two decimals.
  const double share = maxHp != 0 ? hp / maxHp * 100 : 0;
  std::string text =
      engine::FormatNumber(share, engine::NumberPattern::TwoDecimals, engine::Engine::Current()->culture())
          .ToString();
  return text + "%";
}

void SetBar(engine::Slider* bar, double maximum, double value) {
  if (bar == nullptr) return;
  // The maximum goes in first, so the value is set against the new range. The value is set without
  // notifying, so refreshing a bar does not look like a player moving it.
  bar->maxValue = static_cast<float>(maximum);
  bar->SetValueWithoutNotify(static_cast<float>(value));
}

}  // namespace

UIManager::UIManager() {
  instance = this;
}

UIManager::~UIManager() {
  if (instance == this) instance = nullptr;
}

void UIManager::Awake() {
  // Gem and gold texts are not part of Update; a change that raises no event stays unseen until
  // UpdateTopUI runs.
  Listen(EventsManager::OnGemValueChanged.Subscribe([this] { UpdateGemText(); }));
  Listen(EventsManager::OnGoldValueChanged.Subscribe([this] { UpdateGoldtext(); }));
}

void UIManager::Start() {
  if (engine::Device* device = engine().device()) {
    device->SetKeepAwake(true);
    device->SetTargetFrameRate(kTargetFrameRate);
  }
  // Saved before any flash can run. Taken during one, it would store black, and StaminaColorReset
  // could never bring the real color back.
  if (StaminaSliderFillColor != nullptr) StaminaSliderOriginalColor = StaminaSliderFillColor->color;
  LvTextUpdate();
  UpdateTopUI();
  UpdateBottomUI();
  ExpSliderSetting();
  PlayerHpStaminaSliderUpdate();
  OpponentHpSliderUpdate();
}

// The level text and the exp bar's maximum are not refreshed here, so a level change needs
// LvTextUpdate and ExpSliderSetting as well.
void UIManager::Update(float dt) {
  UpdatePlayerHpSlider(dt);
  AddAmountTextScaleUpdate();
  ExpSliderUpdate();
  UpdateChallengeBtnText();
  UpdateAdsUiBtnSliderUpdate();
}

void UIManager::LvTextUpdate() {
  const int level = DataCtrl::PlayerLvl;
  // Falls back to the built-in limit while no PlayerData exists.
  const int maximum = PlayerData::Instance != nullptr ? PlayerData::Instance->playerMaxLv : kMaxPlayerLevel;
  SetText(LvText, "Lv." + std::to_string(level) + (level >= maximum ? "(Max)" : ""));
}

// Gives one factor of about 1e-30 for each full hundred levels: level 99 gives 1, level 250 gives
// about 1e-60. Exp grows beyond what a float slider can hold, so value and maximum are both shrunk
// by this factor, which leaves their ratio unchanged.
double UIManager::ExpScale(int level) {
  constexpr float kFactor = 1e-30f;
  double scale = 1;
  for (int hundreds = level / 100; hundreds > 0; --hundreds) scale *= static_cast<double>(kFactor);
  return scale;
}

void UIManager::ExpSliderSetting() {
  const GameManager* manager = GameManager::instance;
  if (manager == nullptr || manager->lvExp.empty()) return;
  const int level = DataCtrl::PlayerLvl;
  const int maximum = PlayerData::Instance != nullptr ? PlayerData::Instance->playerMaxLv : kMaxPlayerLevel;
  // Below the limit the level is its own index; from the limit on, the last level's entry is used.
  // The table size caps both: with 500 entries, level 700 under a limit of 1000 reads entry 499.
  // The outer max below keeps a negative level at entry 0.
  const int index =
      std::min(level < maximum ? level : maximum - 1, static_cast<int>(manager->lvExp.size()) - 1);
  maxExpValue = manager->lvExp[static_cast<size_t>(std::max(index, 0))] * ExpScale(level);
  if (ExpSlider != nullptr) ExpSlider->maxValue = static_cast<float>(maxExpValue);
}

// Uses the same scale as ExpSliderSetting. When a level crosses a hundred, say 99 to 100, the
// maximum must be set again too, or the two would differ by a factor of about 1e30.
void UIManager::ExpSliderUpdate() {
  if (ExpSlider != nullptr)
    ExpSlider->SetValueWithoutNotify(
        static_cast<float>(DataCtrl::CurrentExp * ExpScale(DataCtrl::PlayerLvl)));
}

void UIManager::UpdateGoldtext() {
  // Gold can hold fractions; rounding down avoids showing a coin the player does not fully have.
  SetText(GoldText, Big(std::floor(DataCtrl::Gold.Get())));
}
void UIManager::UpdateGemText() {
  SetText(GemText, Big(DataCtrl::Gem.Get()));
}

void UIManager::UpdateTopUI() {
  UpdateGoldtext();
  UpdateGemText();
}

void UIManager::UpdateBottomUI() {
  if (ShopManager::Instance != nullptr) ShopManager::Instance->UpdateMenuButton();
  if (UpgradeManager::instance != nullptr) UpgradeManager::instance->MenuButtonOnOff();
  if (GachaManager::Instance != nullptr) GachaManager::Instance->MenuButtonOnOff();
  if (ItemManager::Instance != nullptr) ItemManager::Instance->MenuButtonOnOff();
  if (OpponentManager::instance != nullptr) OpponentManager::instance->MenuButtonOnOff();
}

void UIManager::UpdateStaticUI() {
  UpdateTopUI();
  UpdateBottomUI();
}

void UIManager::TutorialUISetupOnOff(bool show) {
  // The argument says whether the tutorial shows, so the menus take the opposite value; passing
  // false brings them back.
  const bool menus = !show;
  if (ChallengeManager::instance != nullptr) ChallengeManager::instance->MenuButtonOnOff(menus);
  if (GoldModeManager::instance != nullptr) GoldModeManager::instance->MenuButtonOnOff(menus);
  if (OptionManager::Instance != nullptr) OptionManager::Instance->MenuButtonOnOff(menus);
  if (DailyRewardManager::instance != nullptr) DailyRewardManager::instance->MenuButtonOnOff(menus);
  if (PremiumModeManager::instance != nullptr) PremiumModeManager::instance->MenuButtonOnOff(menus);
  // Every other way into a panel closes too: closing any panel lets the opponent act again, which would
  // undo the tutorial's idle opponent.
  if (MyInfoManager::Instance != nullptr) MyInfoManager::Instance->MenuButtonOnOff(menus);
  for (engine::Node* button : tutorialHiddenButtons) {
    if (button != nullptr) button->SetActive(menus);
  }
  if (AchieveManager::instance != nullptr) AchieveManager::instance->MenuButtonOnOff(menus);
  UpdateTopUI();
  // Runs after the switches above, letting each bottom-menu manager settle its own button last.
  UpdateBottomUI();
}

// Auto touch hides both buttons. Without it only the defense button is shown here, and the avoid
// button keeps its present state.
void UIManager::DefenseAvoidBtnOnOff() {
  const bool autoTouch =
      PlayerController::Instance != nullptr && PlayerController::Instance->autoTouchEnabled;
  if (!autoTouch) {
    if (DefenseBtnObj != nullptr) DefenseBtnObj->SetActive(true);
  } else {
    if (DefenseBtnObj != nullptr) DefenseBtnObj->SetActive(false);
    if (AvoidBtnObj != nullptr) AvoidBtnObj->SetActive(false);
  }
}

// The full length against which the ad buffs' remaining time is measured; it must match the time
// granted for the fill to start full.
int UIManager::AdsCoolTimeMax() {
  return GameManager::instance != nullptr && GameManager::instance->isTest ? 20 : 300;
}

void UIManager::UpdateAdsUiBtnSliderUpdate() {
  const float length = static_cast<float>(AdsCoolTimeMax());
  auto badge = [length](engine::Node* button, engine::Image* fill, int remaining) {
    // The share still left: 150 of 300 fills half of the badge.
    if (fill != nullptr) fill->fillAmount = static_cast<float>(remaining) / length;
    // Touches the node only when its visibility has to change, as this runs each frame. A
    // remaining time of 0 hides the badge.
    if (button != nullptr && button->activeSelf() != (remaining > 0)) button->SetActive(remaining > 0);
  };
  badge(AdsBuffx2Btn, AdsBuffx2BtnSlider, DataCtrl::AdsX2BuffRemainTime);
  badge(AdsGoldExpBtn, AdsGoldExpBtnSlider, DataCtrl::AdsX2GoldExpRemainTime);
}

void UIManager::PlayerHpStaminaSliderUpdate() {
  const PlayerData* stats = PlayerData::Instance;
  if (stats == nullptr) return;
  // Cuts the stored health itself, not just the bar, so a lowered maximum also takes effect in
  // combat. Stamina gets the same treatment below.
  if (DataCtrl::PlayerCurrentHp > stats->playerMaxHpSum) DataCtrl::PlayerCurrentHp = stats->playerMaxHpSum;
  SetBar(PlayerHpSlider, stats->playerMaxHpSum, DataCtrl::PlayerCurrentHp);
  if (DataCtrl::PlayerCurrentStamina > stats->playerMaxStaminaSum) {
    DataCtrl::PlayerCurrentStamina = stats->playerMaxStaminaSum;
  }
  SetBar(PlayerStaminaSlider, stats->playerMaxStaminaSum, DataCtrl::PlayerCurrentStamina);
}

void UIManager::OpponentHpSliderUpdate() {
  OpponentManager* opponent = OpponentManager::instance;
  if (opponent == nullptr) return;
  // The manager's own value is limited as well, so the percentage text cannot pass 100%.
  if (opponent->opponentHp > opponent->opponentMaxHp) opponent->opponentHp = opponent->opponentMaxHp;
  SetBar(OpponentHpSlider, opponent->opponentMaxHp, opponent->opponentHp);
}

// Moves values only for the player and opponent bars; their maximums come from
// PlayerHpStaminaSliderUpdate and OpponentHpSliderUpdate.
void UIManager::UpdatePlayerHpSlider(float dt) {
  const double hp = DataCtrl::PlayerCurrentHp, stamina = DataCtrl::PlayerCurrentStamina;
  if (PlayerHpSlider != nullptr) PlayerHpSlider->SetValueWithoutNotify(static_cast<float>(hp));
  SetText(PlayerHpSldierText, Big(hp));
  if (PlayerStaminaSlider != nullptr) PlayerStaminaSlider->SetValueWithoutNotify(static_cast<float>(stamina));
  SetText(PlayerStaminaSldierText, Big(stamina));

  const OpponentManager* opponent = OpponentManager::instance;
  if (opponent != nullptr) {
    if (OpponentHpSlider != nullptr)
      OpponentHpSlider->SetValueWithoutNotify(static_cast<float>(opponent->opponentHp));
    SetText(OpponentHpSliderText, HealthPercent(opponent->opponentHp, opponent->opponentMaxHp));
  }
  const GoldModeManager* gold = GoldModeManager::instance;
  if (gold != nullptr && gold->isGoldMode) {
    SetText(OpponentNameText, LocalizationManager::Text(goldCarriageID));
    // The carriage has no separate setup method here, so its maximum is written along with the
    // value on each frame.
    SetBar(GoldenCarriageHpSlider, gold->goldenCarriageMaxHp, gold->goldenCarriageHp);
    SetText(GoldenCarriageHpSliderText, HealthPercent(gold->goldenCarriageHp, gold->goldenCarriageMaxHp));
  } else if (GameManager::instance != nullptr && GameManager::instance->gameMode <= 1 &&
             opponent != nullptr && OpponentData::instance != nullptr) {
    const int entry = opponent->FoughtEntry();
    const auto& names = OpponentData::instance->opponentName;
    // An entry outside the name list leaves the last name standing.
    if (entry >= 0 && static_cast<size_t>(entry) < names.size())
      SetText(OpponentNameText, names[static_cast<size_t>(entry)]);
  }
  // Has to come last, since it compares the pale bars with the front values written above.
  WhiteBackSliderUpdate(dt);
}

void UIManager::WhiteBackSliderUpdate(float dt) {
  auto trail = [dt](engine::Slider* front, engine::Slider* white) {
    if (front == nullptr || white == nullptr) return;
    // Copied first so both bars share one range before their values are compared.
    white->maxValue = front->maxValue;
    float w = white->value();
    const float f = front->value();
    // A full or rising front bar pulls the pale one along at once; only a loss leaves a trail.
    // This also stops a trail from carrying over when a bar is refilled.
    if (f == front->maxValue || f > w) {
      w = f;
    } else if (f < w) {
      // Closes twice the gap per second. With the pale bar at 100, the front at 50 and dt 0.1, it
      // falls by 10 to 90, then by 8 to 82, slowing as it nears.
      w -= 2 * (w - f) * dt;
      // A step longer than half a second would overshoot: dt 0.6 would give 40 in the same
      // example, so it stops at 50.
      if (w < f) w = f;
    }
    white->SetValueWithoutNotify(w);
  };
  trail(PlayerHpSlider, PlayerHpWhiteBackSlider);
  trail(OpponentHpSlider, OpponentHpWhiteBackSlider);
  if (GoldModeManager::instance != nullptr && GoldModeManager::instance->isGoldMode) {
    trail(GoldenCarriageHpSlider, GoldenCarriageHpWhiteBackSlider);
  }
  trail(PlayerStaminaSlider, PlayerStaminaWhiteBackSlider);
}

void UIManager::AddAmountTextScaleUpdate() {
  for (engine::Text* text : {ExpAddAmountText, GoldAddAmountText}) {
    if (text == nullptr) continue;
    // A reference, so the assignment below changes the node directly.
    engine::Vec3& scale = text->node().localScale;
    // Shrinks by 0.1 per frame whatever the frame time, so a pop-up enlarged to 1.5 is back to
    // normal size after about five frames.
    if (scale.x > 1) scale = {scale.x - 0.1f, scale.y - 0.1f, 1};
  }
}

void UIManager::GoldUIOff() {
  // A new gain restarts the countdown, so the text stays for the full time after the latest one
  // and an older call cannot wipe it early.
  CancelInvoke("GoldUIClear");
  Invoke("GoldUIClear", kPopUpSeconds, [this] { SetText(GoldAddAmountText, ""); });
}

void UIManager::ExpUIOff() {
  // Uses its own name, so exp and gold pop-ups run out independently of each other.
  CancelInvoke("ExpUIClear");
  Invoke("ExpUIClear", kPopUpSeconds, [this] { SetText(ExpAddAmountText, ""); });
}

void UIManager::UpdateChallengeBtnText() {
  const int coolDown = DataCtrl::ChallengeCoolTimeRemain;
  const bool challenge = GameManager::InChallenge();
  // The cooldown outranks the challenge state: while it runs, the button shows the number left,
  // and giving up is offered only once it is 0.
  if (coolDown <= 0) {
    SetText(ChallengeBtnText, LocalizationManager::Text(challenge ? giveUpID : battleID));
    if (ChallengeBtnImage != nullptr) {
      ChallengeBtnImage->spriteId = challenge ? GiveUpSprite : FightSprite;
      // Undoes the gray set by the cooldown branch, which would otherwise remain.
      ChallengeBtnImage->color = engine::Color::White();
    }
  } else {
    SetText(ChallengeBtnText, std::to_string(coolDown) + LocalizationManager::Text(secID));
    if (ChallengeBtnImage != nullptr) {
      ChallengeBtnImage->spriteId = FightSprite;
      ChallengeBtnImage->color = {0.5f, 0.5f, 0.5f, 1};
    }
  }
}

// Turns the stamina fill black for a tenth of a second, after which StaminaColorReset restores the
// color saved in Start.
void UIManager::StaminaFlash() {
  if (StaminaSliderFillColor != nullptr) StaminaSliderFillColor->color = engine::Color::Black();
  Invoke("StaminaColorReset", 0.1, [this] { StaminaColorReset(); });
}

void UIManager::StaminaColorReset() {
  if (StaminaSliderFillColor != nullptr) StaminaSliderFillColor->color = StaminaSliderOriginalColor;
}

}  // namespace game
