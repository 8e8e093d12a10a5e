#include "game/ads/ads_buff_manager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/random/random.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/ads_manager.h"
#include "game/combat/challenge_manager.h"
#include "game/combat/opponent_manager.h"
#include "game/combat/player_controller.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/core/events_manager.h"
#include "game/core/game_manager.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/message_manager.h"
#include "game/presentation/option_manager.h"
#include "game/rewards/daily_mission_manager.h"
#include "game/rewards/tutorial_manager.h"

namespace game {
namespace {

constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr engine::Color kFillBlue{0, 0.73333335f, 1, 1};

// Scene references may be missing, so a label that is not there is skipped and the rest of the
// panel is still written.
void SetText(engine::Text* text, const std::string& value) {
  if (text != nullptr) text->text = value;
}

// Minutes are not padded and seconds are: 125 gives "2 : 05" and 300 gives "5 : 00". A negative
// count is shown as "0 : 00".
std::string Clock(int seconds) {
  seconds = std::max(seconds, 0);
  return fmt::format("{} : {:02}", seconds / 60, seconds % 60);
}

void Efx(const char* clip) {
  if (AudioManager::instance != nullptr) AudioManager::instance->PlayEfx(clip);
}

}  // namespace

AdsBuffManager::AdsBuffManager() {
  Instance = this;
}

// The pointer is cleared only when it still names this object, because a newer manager may have
// been constructed before this one goes away. OnDestroy keeps the same rule.
AdsBuffManager::~AdsBuffManager() {
  if (Instance == this) Instance = nullptr;
}

void AdsBuffManager::Awake() {
  for (int i = 0; i < kRows; ++i) {
    if (rows[static_cast<size_t>(i)].button == nullptr) continue;
    // Row index plus one is the placement value, so rows 0 to 3 stand for RandomGem, AutoTouch,
    // AbilityBuff and GoldExpBuff. Reordering either the rows or the first four enum values would
    // make a button pay for the wrong booster.
    const auto placement = static_cast<AdPlacement>(i + 1);
    Listen(rows[static_cast<size_t>(i)].button->OnClick().Subscribe(
        [this, placement] { OnBtnClick(placement); }));
  }
  Listen(EventsManager::OnPlayerLevelChanged.Subscribe([this](int level) { CheckUnlockAutoTouch(level); }));
  if (autoTouchBtn != nullptr) Listen(autoTouchBtn->OnClick().Subscribe([this] { AutoTouchOnOff(); }));
  Listen(OptionManager::OnLanguageChanged.Subscribe([this] { UpdateUI(); }));
}

void AdsBuffManager::Start() {
  // Must run before the remaining times are read below: on a new date it zeroes them, and a buff
  // left over from an earlier day would otherwise be applied.
  CheckNewDay();
  // Counted in seconds, since CoolTimeStep takes off one per pass: 300 is five minutes, and a test
  // build gets 20.
  adsCoolTimeMax = GameManager::instance != nullptr && GameManager::instance->isTest ? 20 : 300;
  // Every start fights by itself; the tutorial holds auto-touch off while it waits for the player's own
  // taps, and a duel plays by hand.
  SetAutoTouch(true);
  SetText(titleText, LocalizationManager::Text(boostersID));
  // A buff that was running when the game last stopped applies from the first frame, not from the
  // first recomputation that happens to come along.
  adsAbilityBuff = DataCtrl::AdsX2BuffRemainTime > 0 ? 2 : 1;
  adsGoldExpBuff = DataCtrl::AdsX2GoldExpRemainTime > 0 ? 2 : 1;
  if (adsAbilityBuff != 1 || adsGoldExpBuff != 1) Recompute();
  StartCoroutine(AdsCoolTime());
  UpdateUI();
}

void AdsBuffManager::Update(float /*dt*/) {
  // The rows are written when the panel opens and every second while it stays open; a closed panel
  // costs the fight nothing.
  const bool shown = boosterPanel == nullptr || boosterPanel->activeInHierarchy();
  // Redraws only on the change from hidden to shown; while the panel stays open, CoolTimeStep does
  // the redrawing. A missing panel counts as shown, which gives one redraw on the first frame.
  if (shown && !panelShown_) UpdateUI();
  panelShown_ = shown;
}

void AdsBuffManager::OnDestroy() {
  Instance = Instance == this ? nullptr : Instance;
}

bool AdsBuffManager::autoTouchEnabled() const {
  return PlayerController::Instance != nullptr && PlayerController::Instance->autoTouchEnabled;
}

// Reads from the same place SetAutoTouch writes to, chosen by the same condition. The two
// conditions have to stay alike, or a toggle during the tutorial would read one value and change
// another.
bool AdsBuffManager::AutoTouchSwitch() const {
  if (TutorialManager::TutorialRunning() && TutorialManager::instance != nullptr)
    return TutorialManager::instance->AutoTouchAfter();
  return autoTouchEnabled();
}

// With neither a running tutorial nor a player controller the value is kept nowhere, so the
// controller has to exist by the time Start calls this.
void AdsBuffManager::SetAutoTouch(bool on) {
  if (TutorialManager::TutorialRunning() && TutorialManager::instance != nullptr) {
    TutorialManager::instance->SetAutoTouchAfter(on);
  } else if (PlayerController::Instance != nullptr) {
    PlayerController::Instance->autoTouchEnabled = on;
  }
  UpdateAutoTouchButtonUI();
}

void AdsBuffManager::CheckNewDay() {
  const engine::Device* device = engine().device();
  if (device == nullptr) return;
  // Set before the early returns below, so that CheckDateTurned has a date to compare with even on
  // the very first start.
  today_ = device->Now().Date();
  const engine::DateTime last = DataCtrl::LastPlayedDate.Get();
  // No date stored yet: the first start keeps every default (one use of each, no timers).
  if (last == engine::DateTime()) return;
  // A new calendar date, not a new day of the month: 5 April after 5 March is a new day.
  if (last.Date() == today_) return;
  RestoreFreeUses();
  DataCtrl::AdsRandomGemRemainTime = 0;
  DataCtrl::AdsAutoTouchRemainTime = 0;
  DataCtrl::AdsX2BuffRemainTime = 0;
  DataCtrl::AdsX2GoldExpRemainTime = 0;
}

// Sets the counts rather than adding to them, so unused free uses do not pile up from day to day.
// The timers are left alone; CheckNewDay clears those itself.
void AdsBuffManager::RestoreFreeUses() {
  DataCtrl::AdsRandomGemFreeCount = kRandomGemDailyMax;
  DataCtrl::AdsAutoFreeCount = 1;
  DataCtrl::AdsX2BuffFreeCount = 1;
  DataCtrl::AdsX2GoldExpFreeCount = 1;
}

void AdsBuffManager::CheckDateTurned() {
  const engine::Device* device = engine().device();
  // A default today_ means CheckNewDay found no device, so there is no earlier date to compare
  // with.
  if (device == nullptr || today_ == engine::DateTime()) return;
  const engine::DateTime now = device->Now().Date();
  if (now == today_) return;
  // Midnight passed while the game ran. The last-played date moves on at the next focus change, so the
  // next start would not see the new day: its free uses come back now. Running boosts count on.
  today_ = now;
  RestoreFreeUses();
}

void AdsBuffManager::Refuse() {
  Efx("BtnNo01Efx");
}

void AdsBuffManager::OnBtnClick(AdPlacement adPlacement) {
  IntPref* freeCount = nullptr;
  IntPref* remaining = nullptr;
  switch (adPlacement) {
    case AdPlacement::RandomGem:
      freeCount = &DataCtrl::AdsRandomGemFreeCount;
      remaining = &DataCtrl::AdsRandomGemRemainTime;
      break;
    case AdPlacement::AbilityBuff:
      freeCount = &DataCtrl::AdsX2BuffFreeCount;
      remaining = &DataCtrl::AdsX2BuffRemainTime;
      break;
    case AdPlacement::GoldExpBuff:
      freeCount = &DataCtrl::AdsX2GoldExpFreeCount;
      remaining = &DataCtrl::AdsX2GoldExpRemainTime;
      break;
    default:
      Refuse();  // auto-touch is permanent: its row only shows its state
      return;
  }
  // Free uses never show a video: once the day's are gone the row is greyed out, and a tap that still
  // arrives (a stale button) is refused like one on a running boost.
  if (remaining->Get() > 0 || freeCount->Get() <= 0) {
    Refuse();
    return;
  }
  *freeCount = freeCount->Get() - 1;
  ApplyAdResult(adPlacement);
}

void AdsBuffManager::ApplyAdResult(AdPlacement adPlacement) {
  switch (adPlacement) {
    case AdPlacement::RandomGem:
      DataCtrl::AdsRandomGemRemainTime = adsCoolTimeMax;
      adsGem = engine().random().Range(50, 101);
      EventsManager::GemValueChanged(adsGem, "ads_random_gem");
      MessageManager::ShowGemsObtained(adsGem);
      break;
    case AdPlacement::AutoTouch:
      DataCtrl::AdsAutoTouchRemainTime = adsCoolTimeMax;
      SetAutoTouch(true);
      if (autoTouchImage != nullptr) autoTouchImage->color = engine::Color::White();
      UpdateAutoTouchButtonUI();  // greys it again during a duel
      MessageManager::Show(5);
      break;
    case AdPlacement::AbilityBuff:
      DataCtrl::AdsX2BuffRemainTime = adsCoolTimeMax;
      adsAbilityBuff = 2;
      Recompute();
      MessageManager::Show(6);
      break;
    case AdPlacement::GoldExpBuff:
      DataCtrl::AdsX2GoldExpRemainTime = adsCoolTimeMax;
      adsGoldExpBuff = 2;
      MessageManager::Show(7);
      break;
    default:
      engine::Log::Warning("[AdsBuffManager] placement {} pays for no booster", AdPlacementName(adPlacement));
      return;
  }
  Recompute();
  DailyMissionManager::Report("D_RV_Booster", 1);
  // No video is watched for a booster, so none is counted as one ("D_Watch_Ads" comes from the
  // gacha, the duel's result and the daily reward).
  UpdateUI();
}

void AdsBuffManager::Recompute() {
  if (PlayerData::Instance != nullptr) PlayerData::Instance->UpdateAllPlayerDatas();
}

engine::Routine AdsBuffManager::AdsCoolTime() {
  for (;;) {
    // The step comes before the wait, so the routine's first pass already takes a second off: a
    // saved 300 becomes 299.
    CoolTimeStep();
    co_await engine::WaitForSeconds(1);
  }
}

// One pass lowers each running timer by one and ends with a redraw. A buff with one second left
// goes to 0 in this pass, its multiplier returns to 1 and the player data is recomputed in the
// same step.
void AdsBuffManager::CoolTimeStep() {
  CheckDateTurned();
  if (DataCtrl::AdsRandomGemRemainTime > 0)
    DataCtrl::AdsRandomGemRemainTime = std::max(0, DataCtrl::AdsRandomGemRemainTime - 1);

  if (DataCtrl::AdsX2BuffRemainTime <= 0) {
    // Only the multiplier is put back here, without a recomputation, which would otherwise run
    // every second while no buff is active. The pass that ends a buff does it once, below.
    adsAbilityBuff = 1;
  } else {
    DataCtrl::AdsX2BuffRemainTime = DataCtrl::AdsX2BuffRemainTime - 1;
    adsAbilityBuff = 2;
    if (DataCtrl::AdsX2BuffRemainTime <= 0) {
      DataCtrl::AdsX2BuffRemainTime = 0;
      adsAbilityBuff = 1;
      Recompute();
    }
  }

  if (DataCtrl::AdsX2GoldExpRemainTime <= 0) {
    adsGoldExpBuff = 1;
  } else {
    DataCtrl::AdsX2GoldExpRemainTime = DataCtrl::AdsX2GoldExpRemainTime - 1;
    adsGoldExpBuff = 2;
    if (DataCtrl::AdsX2GoldExpRemainTime <= 0) {
      DataCtrl::AdsX2GoldExpRemainTime = 0;
      // The multiplier has to be back at 1 before the recomputation and the two refreshes that
      // follow, or they would run with the buff still counted.
      adsGoldExpBuff = 1;
      Recompute();
      if (OpponentManager::instance != nullptr) OpponentManager::instance->UpdateOpponentPanel();
      if (ChallengeManager::instance != nullptr) ChallengeManager::instance->UpdateRewardText();
    }
  }
  UpdateUI();
}

void AdsBuffManager::UpdateBuffRow(Row& row, int freeCount, int remaining) {
  bool interactable = false;
  if (freeCount <= 0) {
    SetText(row.buttonText, LocalizationManager::Text(claimedID));
  } else if (remaining > 0) {
    SetText(row.buttonText, Clock(remaining));
  } else {
    interactable = true;
  }
  if (row.buttonImage != nullptr) row.buttonImage->spriteId = interactable ? onBtnSprite : applyBtnSprite;
  if (row.button != nullptr) row.button->interactable = interactable;
  if (row.videoIcon != nullptr && row.videoIcon->activeSelf()) row.videoIcon->SetActive(false);
}

void AdsBuffManager::UpdateUI() {
  // The timers and counts are saved values, so nothing is missed while the panel is closed; Update
  // redraws it on opening.
  if (boosterPanel != nullptr && !boosterPanel->activeInHierarchy()) return;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!rowNameIDs[i].empty()) SetText(rows[i].nameText, LocalizationManager::Text(rowNameIDs[i]));
    if (!rowInfoIDs[i].empty()) SetText(rows[i].infoText, LocalizationManager::Text(rowInfoIDs[i]));
  }
  Row& gem = rows[0];
  const int gemFree = DataCtrl::AdsRandomGemFreeCount;
  UpdateBuffRow(gem, gemFree, DataCtrl::AdsRandomGemRemainTime);
  // The same condition as the last branch of UpdateBuffRow, which wrote no text. With two of the
  // three gem gifts left the second line reads "(2 / 3)".
  if (gemFree > 0 && DataCtrl::AdsRandomGemRemainTime <= 0)
    SetText(gem.buttonText,
            fmt::format("{}\n({} / {})", LocalizationManager::Text(freeID), gemFree, kRandomGemDailyMax));

  // This row bypasses UpdateBuffRow, as it has no countdown or video to offer: it stays grey and
  // cannot be tapped, and only its label varies.
  Row& autoTouch = rows[1];
  SetText(autoTouch.buttonText,
          LocalizationManager::Text(
              DataCtrl::PlayerLvl >= 30 || DataCtrl::AdsAutoFreeCount <= 0 ? claimedID : appliedID));
  if (autoTouch.buttonImage != nullptr) autoTouch.buttonImage->spriteId = applyBtnSprite;
  if (autoTouch.button != nullptr) autoTouch.button->interactable = false;
  if (autoTouch.videoIcon != nullptr && autoTouch.videoIcon->activeSelf())
    autoTouch.videoIcon->SetActive(false);

  const int x2Free = DataCtrl::AdsX2BuffFreeCount;
  UpdateBuffRow(rows[2], x2Free, DataCtrl::AdsX2BuffRemainTime);
  if (x2Free > 0 && DataCtrl::AdsX2BuffRemainTime <= 0)
    SetText(rows[2].buttonText, fmt::format("{}\n({} / 1)", LocalizationManager::Text(freeID), x2Free));
  const int goldFree = DataCtrl::AdsX2GoldExpFreeCount;
  UpdateBuffRow(rows[3], goldFree, DataCtrl::AdsX2GoldExpRemainTime);
  if (goldFree > 0 && DataCtrl::AdsX2GoldExpRemainTime <= 0)
    SetText(rows[3].buttonText, fmt::format("{}\n({} / 1)", LocalizationManager::Text(freeID), goldFree));
}

// Nothing here polls for a duel, so the button changes only when this is called. It has to be
// called again after a duel, or the button stays grey and disabled.
void AdsBuffManager::UpdateAutoTouchButtonUI() {
  if (GameManager::InChallenge()) {
    if (autoTouchImage != nullptr) autoTouchImage->color = kGrey;
    if (autoTouchBtn != nullptr) autoTouchBtn->interactable = false;
    return;
  }
  if (autoTouchBtn != nullptr) autoTouchBtn->interactable = true;
  if (autoTouchLock != nullptr) autoTouchLock->SetActive(false);
  if (autoTouchRoot != nullptr) autoTouchRoot->SetActive(true);
  if (AutoTouchSwitch()) {
    if (autoTouchImage != nullptr) autoTouchImage->color = engine::Color::White();
    if (autoTouchFillImage != nullptr) {
      autoTouchFillImage->color = kFillBlue;
      autoTouchFillImage->fillAmount = 1;
    }
  } else {
    if (autoTouchImage != nullptr) autoTouchImage->color = kGrey;
    if (autoTouchFillImage != nullptr) autoTouchFillImage->color = kGrey;
  }
}

void AdsBuffManager::AutoTouchOnOff() {
  const bool test = GameManager::instance != nullptr && GameManager::instance->isTest;
  if (GameManager::InChallenge() && !test) {
    MessageManager::Show(15);
    return;
  }
  // Toggles the switch rather than the controller's flag. The tutorial holds that flag off, so
  // inverting it would give "on" at every tap.
  const bool on = !AutoTouchSwitch();
  SetAutoTouch(on);
  engine::Log::Info("Auto touch called!");
  Efx(on ? "BuffApply" : "TurnOff");
}

// Only redraws the button; it neither stores an unlock nor changes the switch, so running again at
// each level from 30 up does no harm.
void AdsBuffManager::CheckUnlockAutoTouch(int level) {
  if (level >= 30) UpdateAutoTouchButtonUI();
}

void AdsBuffManager::MenuButtonOnOff(bool show) {
  if (menuButton != nullptr) menuButton->SetActive(show);
}

void AdsBuffManager::TurnOffSound() {
  Efx("TurnOff");
}

void AdsBuffManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("adsCoolTimeMax", adsCoolTimeMax);
  inspector.Field("autoTouchEnabled", autoTouchEnabled());
  inspector.Field("autoTouchSwitch", AutoTouchSwitch());
  inspector.Field("adsAbilityBuff", adsAbilityBuff);
  inspector.Field("adsGoldExpBuff", adsGoldExpBuff);
  inspector.Field("adsGem", adsGem);
}

}  // namespace game
