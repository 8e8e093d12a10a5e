/*
 * Runs a duel against one rung of the opponent ladder, from picking opponent and difficulty to the
 * timed fight, its result and the payout. ChallengeStartBtn starts ReadyRoutine, which hands over
 * to CountdownRoutine; a fall, giving up or running out of time all lead to ResultCheck, and
 * ChallengeResultBtn pays and returns the scene to training. isChallengeFinish is true in the
 * ready phase as well as after the result, so it means that blows do not count. isResultOn,
 * fallPending_ and videoPlaying_ keep a second ending or answer from taking effect. Progress and
 * cool-down live in DataCtrl, and the other managers are reached through static pointers that may
 * be null.
 */
#include "game/combat/challenge_manager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ads/ads_buff_manager.h"
#include "game/ads/rewarded_video_service.h"
#include "game/combat/challenge_result_panel.h"
#include "game/combat/fever_manager.h"
#include "game/combat/fight_triggers.h"
#include "game/combat/gold_mode_manager.h"
#include "game/combat/opponent_data.h"
#include "game/combat/opponent_manager.h"
#include "game/combat/player_controller.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/core/events_manager.h"
#include "game/core/game_manager.h"
#include "game/effects/bg_manager.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/big_number.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/message_manager.h"
#include "game/presentation/panel_on_off_manager.h"
#include "game/presentation/ui_manager.h"
#include "game/rewards/daily_mission_manager.h"
#include "game/rewards/rate_us_manager.h"
#include "halvex/analytics/hx_analytics.h"

namespace game {
namespace {

const int kGiveUp = engine::Animator::StringToHash("GiveUp_t");

// Accepts a null node, so callers need not check whether a part of the panel is assigned, and
// leaves a node alone that is already in the wanted state.
void Show(engine::Node* node, bool on) {
  if (node != nullptr && node->activeSelf() != on) node->SetActive(on);
}

void SetText(engine::Text* text, std::string_view value) {
  if (text != nullptr && text->text != value) text->text.assign(value);
}

const std::string& L(const std::string& key) {
  return LocalizationManager::Text(key);
}

// Needs a current engine, because the culture that decides the number's format is read from it.
std::string Big(double value) {
  return ChangeNumber(value, engine::Engine::Current()->culture());
}

// Gives null for an index outside the list. The sign is tested before the cast, since -1 as size_t
// would be a huge number. The result points into the vector, so it must not be kept across a
// change of that vector.
template <typename T>
const T* At(const std::vector<T>& values, int index) {
  return index >= 0 && static_cast<size_t>(index) < values.size() ? &values[static_cast<size_t>(index)]
                                                                  : nullptr;
}

void PanelSound() {
  if (AudioManager::instance != nullptr) AudioManager::instance->PanelEfx("PanelOnEfx");
}

void Recompute() {
  if (PlayerData::Instance != nullptr) PlayerData::Instance->UpdateAllPlayerDatas();
}

// The HUD's "+amount" pop-up over a counter, grown and then shrunk back by the HUD.
void ShowGain(engine::Text* text, double amount) {
  if (text == nullptr) return;
  text->text = fmt::format("+{}", Big(amount));
  text->node().localScale = {1.5f, 1.5f, 1};
}

}  // namespace

ChallengeManager::ChallengeManager() {
  instance = this;
}

ChallengeManager::~ChallengeManager() {
  // Clears the pointer only if it is still this object's, so a newer manager that registered
  // before this one was destroyed stays published.
  if (instance == this) instance = nullptr;
}

bool ChallengeManager::InDuel() {
  return GameManager::InChallenge();
}

// Also true in the ready phase before "fight", and false when no manager is in the scene.
bool ChallengeManager::Finished() {
  return instance != nullptr && instance->isChallengeFinish;
}

bool ChallengeManager::IsPanelOpen() const {
  return ChallengePanel != nullptr && ChallengePanel->activeSelf();
}

void ChallengeManager::ClosePanel() {
  Show(ChallengePanel, false);
}

void ChallengeManager::SetTrainingFactors() {
  damagePow = trainingDamagePow;
  defensePow = trainingDefensePow;
}

void ChallengeManager::PlayMusic(const char* clip) {
  if (AudioManager::instance == nullptr) return;
  if (AudioManager::instance->BGMSource != nullptr) AudioManager::instance->BGMSource->Stop();
  AudioManager::instance->PlayMusic(clip);
}

void ChallengeManager::Start() {
  // The cool-down is not among the values reset here: what is left of it in DataCtrl goes on
  // counting down from where it stood.
  isFail = isSuccess = isResultOn = isGiveUp = isChallengeFinish = false;
  fallPending_ = false;
  SetTrainingFactors();
  // The panel first offers the highest rung reached; the arrows move down from there.
  currentChallengeOpponent = DataCtrl::ChallengeLv;
  SetText(ChallengeReadyFightText, "");
  // In seconds, as CoolTimeRoutine takes off one per second: 5 in test mode, otherwise 60.
  challengeCoolTimeMax = GameManager::instance != nullptr && GameManager::instance->isTest ? 5 : 60;
  Show(ChallengeTimeSliderObj, false);
  // Set before the slider's maximum, which is taken from it, and used again as the starting clock
  // of each duel.
  challengeMaxTime = 60;
  if (ChallengeTimeSlider != nullptr) ChallengeTimeSlider->maxValue = static_cast<float>(challengeMaxTime);
  StartCoroutine(CoolTimeRoutine());
}

engine::Routine ChallengeManager::CoolTimeRoutine() {
  // Runs with the scene: the cool-down passes only while the game runs.
  for (;;) {
    co_await engine::WaitForSeconds(1);
    // The test keeps the value from falling below zero. The ticks run from Start, not from the end
    // of a duel, so the first second may be cut short and a cool-down of 60 passes in roughly 59
    // to 60 seconds.
    if (DataCtrl::ChallengeCoolTimeRemain > 0)
      DataCtrl::ChallengeCoolTimeRemain = DataCtrl::ChallengeCoolTimeRemain - 1;
  }
}

// The slider node's active state is the switch: ReadyRoutine shows it once blows count and
// ChallengeResultBtn hides it again.
void ChallengeManager::Update(float /*dt*/) {
  if (ChallengeTimeSliderObj == nullptr || !ChallengeTimeSliderObj->activeSelf()) return;
  if (ChallengeTimeSlider != nullptr) ChallengeTimeSlider->SetValueWithoutNotify(challengeRemainTime);
  if (ChallengeTimeSliderText == nullptr) return;
  // "42.3 sec": written into the label's own text, and only when the shown tenth or the word changes.
  const engine::NumberText seconds = engine::FormatNumber(
      challengeRemainTime, engine::NumberPattern::OneDecimal, engine::Engine::Current()->culture());
  const std::string& word = L(secondID);
  std::string& text = ChallengeTimeSliderText->text;
  const std::string_view shown = seconds.View();
  // Compares the pieces in place instead of building a string: "42.3" and "sec" need 4 + 1 + 3 = 8
  // characters. The length must be tested first, because compare throws when its start lies beyond
  // the end of the text.
  if (text.size() == shown.size() + 1 + word.size() && text.compare(0, shown.size(), shown) == 0 &&
      text.compare(shown.size() + 1, std::string::npos, word) == 0)
    return;
  text.assign(shown).append(1, ' ').append(word);
}

void ChallengeManager::MenuButtonOnOff(bool show) {
  Show(menuButton, show);
}

// One button with two meanings: in training it opens or closes the ladder panel, in a duel it
// gives up.
void ChallengeManager::ChallengePanelOnOff() {
  if (isChallengeFinish) return;  // the ready phase, or a result on its way
  if (!InDuel()) {
    // Tested before the gold carriage, so when both stand in the way the player is told about the
    // waiting time.
    if (DataCtrl::ChallengeCoolTimeRemain > 0) {
      MessageManager::Show(3);  // "wait_the_waiting_time"
    } else if (GoldModeManager::instance != nullptr && GoldModeManager::instance->isGoldMode) {
      MessageManager::Show(32);  // "available_after_gold_carriage"
    } else if (IsPanelOpen()) {
      ClosePanel();
      PanelSound();
    } else {
      // One window at a time: the bottom panels close before the ladder opens.
      if (PanelOnOffManager::instance != nullptr) PanelOnOffManager::instance->AllPanelOff();
      Show(ChallengePanel, true);
      UpdateChallengePanel();
      PanelSound();
    }
    return;
  }
  // During the duel the button gives up, unless a fall has already decided it.
  if (DataCtrl::PlayerCurrentHp <= 0 || fallPending_) return;
  GiveUp();
}

// isGiveUp has to be set before ResultCheck, which reads it to choose the losing branch. Unlike a
// fall, which waits kResultDelay, giving up shows the result at once.
void ChallengeManager::GiveUp() {
  isGiveUp = true;
  if (PlayerController::Instance != nullptr && PlayerController::Instance->playerAnim != nullptr)
    PlayerController::Instance->playerAnim->SetTrigger(kGiveUp);
  if (OpponentManager::instance != nullptr && OpponentManager::instance->OpponentAnim != nullptr)
    OpponentManager::instance->OpponentAnim->SetTrigger(triggers::Win);
  if (AudioManager::instance != nullptr) AudioManager::instance->PlayPlayerEfx("GiveUp");
  ClosePanel();
  ResultCheck();
}

// Brings the whole panel in line with currentChallengeOpponent, first forcing that index into the
// playable range. It also works out the rewards that the duel pays later, so it must run after
// each change of opponent.
void ChallengeManager::UpdateChallengePanel() {
  const OpponentData* roster = OpponentData::instance;
  if (roster == nullptr) return;
  Show(PreBtnObj, true);
  Show(NextBtnObj, true);
  // With a limit of 80 the last playable entry is 79, so an index of 80 comes back to 79.
  if (currentChallengeOpponent >= roster->availableOpponentLimit)
    currentChallengeOpponent = roster->availableOpponentLimit - 1;
  // The ladder starts at entry 1. The floor follows the cap because a limit of 1 would otherwise
  // leave entry 0 selected.
  currentChallengeOpponent = std::max(currentChallengeOpponent, 1);
  const int r = currentChallengeOpponent;

  if (OpponentImage != nullptr && OpponentManager::instance != nullptr) {
    const std::string* sprite = At(OpponentManager::instance->OpponentSprite, r);
    OpponentImage->spriteId = sprite != nullptr ? *sprite : std::string();
  }
  // Ten entries share a stage colour: entry 23 takes colour 2. An index past the list leaves the
  // image's colour as it was.
  if (const engine::Color* color = At(roster->OpponentStageColor, r / 10);
      color != nullptr && BgImage != nullptr)
    BgImage->color = *color;
  const std::string* name = At(roster->opponentName, r);
  SetText(ChallengeOpponentNameText, name != nullptr ? *name : std::string());
  SetText(RewardInfoText, L(victoryRewardID));
  SetText(FightBtnText, L(battleID));
  SetText(ChallengeInfoText, L(autoTouchBattleID));

  // A duel pays three times what a training victory over the same opponent pays.
  const double* gold = At(roster->opponentGoldReward, r);
  const double* exp = At(roster->opponentExpReward, r);
  // Kept without the buffs, which are applied when the amount is shown and again when it is paid.
  // An opponent worth 100 gold stores 300 here, and a goldBuffSum of 1.5 shows 450.
  challengeGoldReward = gold != nullptr ? *gold * 3 : 0;
  challengeExpReward = exp != nullptr ? *exp * 3 : 0;
  const PlayerData* stats = PlayerData::Instance;
  const double goldBuff = stats != nullptr ? stats->goldBuffSum : 1;
  const double expBuff = stats != nullptr ? stats->expBuffSum : 1;
  SetText(GoldRewardText, Big(challengeGoldReward * goldBuff));
  SetText(ExpRewardText, Big(challengeExpReward * expBuff));

  // Both arrows were switched on above and are taken away only at the ends. While ChallengeLv is
  // 1, both disappear.
  if (r == 1) Show(PreBtnObj, false);
  if (r == DataCtrl::ChallengeLv) Show(NextBtnObj, false);

  const int rank = DataCtrl::EnemyChallengeRankLevel(r);
  // The gems belong to the rank stored for this opponent, not to the difficulty selected, so
  // picking an easier one does not change the figure.
  SetText(GemRewardText, std::to_string(GetRewardForRank(rank)));
  // A rank of 2 marks panels 0 and 1 as completed and leaves the others unmarked.
  for (size_t i = 0; i < challengeRankCompletedPanels.size(); ++i) {
    Show(challengeRankCompletedPanels[i], static_cast<int>(i) < rank);
  }
  // Selects the hardest difficulty that is open. A rank past the last difficulty is cut back to
  // the last by ChangeRank.
  ChangeRank(rank);
}

// With a stored rank of 1, difficulties 0 and 1 can be chosen and 2 is ignored. A refused call
// returns before anything changes, so the earlier choice stands. ChallengeStartBtn later passes
// clickedDifficulty to the opponent.
void ChallengeManager::ChangeRank(int rankNum) {
  const int rank = DataCtrl::EnemyChallengeRankLevel(currentChallengeOpponent);
  if (rankNum < 0 || rank < rankNum) return;  // a difficulty beyond the reached rank stays closed
  const int k = std::min(rankNum, kRanks - 1);
  if (ButtonRankImage != nullptr) {
    if (const std::string* sprite = At(RankSprites, k)) ButtonRankImage->spriteId = *sprite;
  }
  for (size_t i = 0; i < challangeRankPanels.size(); ++i) {
    if (challangeRankPanels[i] != nullptr)
      challangeRankPanels[i]->spriteId =
          static_cast<int>(i) == k ? SelectedRankSprite : NotSelectedRankSprite;
  }
  clickedDifficulty = k;
}

// Ranks 0, 1 and 2 pay; any other rank gives 0, so an opponent whose stored rank is already 3
// yields no more gems.
int ChallengeManager::GetRewardForRank(int rankLevel) const {
  switch (rankLevel) {
    case 0:
      return bronzeReward;
    case 1:
      return silverReward;
    case 2:
      return goldReward;
    default:
      return 0;
  }
}

// Steps up for 1 and down for 0; another number only refreshes the panel. The step up stops at
// ChallengeLv and the step down at entry 1.
void ChallengeManager::ChangeChallengeOpponent(int num) {
  const OpponentData* roster = OpponentData::instance;
  if (roster == nullptr) return;
  AudioManager* audio = AudioManager::instance;
  if (num == 1) {
    if (currentChallengeOpponent < DataCtrl::ChallengeLv) {
      // May briefly step one past the roster: with a limit of 80 and the ladder beyond it, 79
      // becomes 80, the message appears, and UpdateChallengePanel brings it back to 79.
      ++currentChallengeOpponent;
      if (currentChallengeOpponent < roster->availableOpponentLimit) {
        if (audio != nullptr) audio->PanelEfx("SelectEfx");
      } else {
        MessageManager::Show(31);  // "update_soon": the roster ends here for now
      }
    }
  } else if (num == 0 && currentChallengeOpponent > 1) {
    --currentChallengeOpponent;
    if (audio != nullptr) audio->PanelEfx("SelectEfx");
  }
  UpdateChallengePanel();
}

void ChallengeManager::ClearFever() {
  if (!DataCtrl::IsFever) return;
  // The fever timer still runs out on its own and then resets the gauge and the music of the mode.
  DataCtrl::IsFever = false;
  // Comes after the flag is cleared, so the stats are worked out anew without fever.
  Recompute();
  if (FeverManager::instance != nullptr && FeverManager::instance->sliderFill != nullptr)
    FeverManager::instance->sliderFill->color = kClearedFeverColor;
}

// Refills the player and sends both fighters to idle, at the start of a duel and again on the way
// back to training.
void ChallengeManager::ResetFighters() {
  if (GameManager::instance != nullptr) GameManager::instance->InitSetting();
  if (const PlayerData* stats = PlayerData::Instance) {
    // Copies the maxima as they stand, which is why ChallengeStartBtn calls Recompute first.
    DataCtrl::PlayerCurrentHp = stats->playerMaxHpSum;
    DataCtrl::PlayerCurrentStamina = stats->playerMaxStaminaSum;
  }
  if (PlayerController::Instance != nullptr && PlayerController::Instance->playerAnim != nullptr)
    PlayerController::Instance->playerAnim->SetBool(triggers::ToIdle, true);
  if (OpponentManager::instance != nullptr && OpponentManager::instance->OpponentAnim != nullptr)
    OpponentManager::instance->OpponentAnim->SetBool(triggers::ToIdle, true);
  // Last, so the bars are drawn from the refilled values.
  if (UIManager::instance != nullptr) UIManager::instance->PlayerHpStaminaSliderUpdate();
}

void ChallengeManager::ChallengeStartBtn() {
  if (InDuel()) return;
  // No duel while the carriage is on stage: its gold must not be paid during a duel.
  if (GoldModeManager::instance != nullptr && GoldModeManager::instance->isGoldMode) {
    MessageManager::Show(32);  // "available_after_gold_carriage"
    return;
  }
  ClosePanel();
  if (PanelOnOffManager::instance != nullptr) PanelOnOffManager::instance->AllPanelOff();

  PlayerController* controller = PlayerController::Instance;
  // Remembered before it is switched off, so ChallengeResultBtn can turn it on again only for a
  // player who had it on.
  isAutoActived = controller != nullptr && controller->autoTouchEnabled;
  if (controller != nullptr) controller->autoTouchEnabled = false;  // a duel is played by hand
  ClearFever();

  // Mode 1 is the duel and 0 is training, to which ChallengeResultBtn returns.
  if (GameManager::instance != nullptr) GameManager::instance->gameMode = 1;
  damagePow = challengeDamagePow;
  defensePow = challengeDefensePow;
  isChallengeFinish = true;  // no blows count before "fight"
  isResultOn = isGiveUp = isFail = isSuccess = false;
  fallPending_ = false;
  challengeRemainTime = static_cast<float>(challengeMaxTime);

  // The stats first: saved upgrades may have changed since they were last worked out.
  Recompute();
  ResetFighters();
  const int r = currentChallengeOpponent;
  if (OpponentManager* opponent = OpponentManager::instance) {
    opponent->UpdateOpponentSprite(r, false);
    opponent->OpponentRankChange(clickedDifficulty);
  }
  PlayMusic("ChallengeBGM");
  if (BgManager::instance != nullptr) BgManager::instance->BgUpdate();
  // The first argument tells the stage of the duel: 1 at its start here, 2 for a win and 3 for a
  // loss in ResultCheck.
  EventsManager::SendProgressionEvent(1, r);

  // Routines left from an earlier duel must go first, or an old ReadyRoutine could clear
  // isChallengeFinish during this duel's ready phase.
  StopDuelRoutines();
  ready_ = StartCoroutine(ReadyRoutine());

  // Until the attribution facade joins the SDK the rung's event goes out through the analytics.
  if (auto token = levelAdjustTokens.find(DataCtrl::ChallengeLv);
      token != levelAdjustTokens.end() && !token->second.empty()) {
    // Goes by the highest rung reached, not by the opponent picked: a rematch with entry 3 while
    // the ladder stands at 7 sends the token of 7.
    halvex::HXAnalytics::NewDesignEvent(halvex::HXAnalytics::CreateEventId({"Attribution", token->second}),
                                        static_cast<float>(DataCtrl::ChallengeLv.Get()));
  }
  if (UIManager::instance != nullptr) UIManager::instance->DefenseAvoidBtnOnOff();
  RefreshAutoTouchButton();
}

engine::Routine ChallengeManager::ReadyRoutine() {
  SetText(ChallengeReadyFightText, L(readyID));
  co_await engine::WaitForSeconds(kReadySeconds);
  SetText(ChallengeReadyFightText, L(fightID));
  co_await engine::WaitForSeconds(kFightSeconds);
  SetText(ChallengeReadyFightText, "");
  Show(ChallengeTimeSliderObj, true);
  // Must come before the countdown starts, whose loop ends at once while this flag is true.
  isChallengeFinish = false;  // blows count from now
  // Two countdowns running together would take time off the same clock twice as fast.
  if (countdown_ && IsRunning(countdown_)) StopCoroutine(countdown_);
  countdown_ = StartCoroutine(CountdownRoutine());
}

// Ends by itself when a result is set or a fall is pending; otherwise it runs until the clock is
// empty and then ends the duel as a loss.
engine::Routine ChallengeManager::CountdownRoutine() {
  while (!isChallengeFinish && !fallPending_) {
    co_await engine::WaitForSeconds(kCountdownWait);
    // Checked again because a fall or a surrender can happen during the wait. Without this, one
    // more step could turn a duel already decided into a time-out.
    if (isChallengeFinish || fallPending_) co_return;
    // Takes off a fixed step per wait rather than the time measured, so the clock counts completed
    // waits.
    challengeRemainTime -= kCountdownStep;
    // Six hundred single-precision steps leave a crumb of rounding above zero at the end.
    if (challengeRemainTime <= 1e-4f) {
      challengeRemainTime = 0;
      // The loss flags must be in place before ResultCheck, which treats a duel without them as
      // won.
      isFail = true;
      isSuccess = false;
      isGiveUp = true;
      if (PlayerController::Instance != nullptr && PlayerController::Instance->playerAnim != nullptr)
        PlayerController::Instance->playerAnim->SetTrigger(kGiveUp);
      if (OpponentManager::instance != nullptr && OpponentManager::instance->OpponentAnim != nullptr)
        OpponentManager::instance->OpponentAnim->SetTrigger(triggers::Win);
      ResultCheck();
      co_return;
    }
  }
}

// Safe to repeat: the handles are emptied afterwards, so a second call finds nothing to stop.
void ChallengeManager::StopDuelRoutines() {
  if (ready_ && IsRunning(ready_)) StopCoroutine(ready_);
  if (countdown_ && IsRunning(countdown_)) StopCoroutine(countdown_);
  ready_ = countdown_ = {};
}

// Entry point for a fall. Until the delayed check runs, fallPending_ also keeps the button from
// giving up.
void ChallengeManager::ResultCheckInvoke() {
  if (!InDuel() || isResultOn) return;
  // The first fall stops the clock: an opponent felled in the last second is a win, not a time-out.
  fallPending_ = true;
  // A second fall during the delay replaces the waiting check and starts the delay again, so one
  // check at most is pending.
  CancelInvoke("ResultCheck");
  Invoke("ResultCheck", kResultDelay, [this] { ResultCheck(); });
}

void ChallengeManager::ResultCheck() {
  // Only a duel has a result: a late call after the player went back to training decides nothing.
  if (!InDuel() || isResultOn) return;
  // Giving up and running out of time come here directly, so a delayed check that is still waiting
  // is dropped.
  CancelInvoke("ResultCheck");
  // Has to be set before UpdateRewardText, which does nothing unless both isResultOn and isSuccess
  // are true.
  isResultOn = true;
  // Stops blows from counting and ends the countdown at its next check.
  isChallengeFinish = true;
  const int r = currentChallengeOpponent;
  AudioManager* audio = AudioManager::instance;
  if (audio != nullptr && audio->BGMSource != nullptr) audio->BGMSource->Stop();
  // Giving up (by the button or by running out of time) loses as surely as falling.
  if (isGiveUp || isFail) {
    isFail = true;
    isSuccess = false;
    SetText(ChallengeResultText, L(youLostID));
    SetText(ChallengeRewradInfoText, L(tryAgainID));
    if (audio != nullptr) audio->PlayEfx("ChallengeFail");
    if (challengeResultPanel != nullptr) challengeResultPanel->SetupFailure();
    EventsManager::SendProgressionEvent(3, r);
  } else {
    // A win is what remains when neither loss flag is set, so a fall of the player must have set
    // isFail before this runs.
    isSuccess = true;
    SetText(ChallengeResultText, L(youWonID));
    UpdateRewardText();
    if (audio != nullptr) audio->PlayEfx("ChallengeSuccess");
    EventsManager::SendProgressionEvent(2, r);
  }
  Show(ChallengeResultPanel, true);
}

// Only fills the pop-up and pays nothing. The buffs are read on each call, so the figures follow
// the stats of that moment.
void ChallengeManager::UpdateRewardText() {
  if (!InDuel() || !isResultOn || !isSuccess) return;
  const PlayerData* stats = PlayerData::Instance;
  const double goldBuff = stats != nullptr ? stats->goldBuffSum : 1;
  const double expBuff = stats != nullptr ? stats->expBuffSum : 1;
  const std::string exp = Big(challengeExpReward * expBuff);
  const std::string gold = Big(challengeGoldReward * goldBuff);
  // The stage of the opponent just beaten: "Opponent : 1-2" for entry 1.
  const int r = currentChallengeOpponent;
  // Entry 9 closes the first stage as 1-10, and entry 10 opens the second as 2-1.
  const std::string stage =
      L(opponentID) + " : " + std::to_string(r / 10 + 1) + "-" + std::to_string(r % 10 + 1);
  if (challengeResultPanel != nullptr) challengeResultPanel->SetupVictory(exp, gold, stage);
  SetText(ChallengeRewradInfoText, L(expID) + ": " + exp + "\n" + L(goldID) + ": " + gold);
}

// Offers a won result for a larger reward against a video. Without a video service only a sound is
// played, and the pop-up stays open for the plain claim.
void ChallengeManager::ChallengeResultAdsBtn() {
  if (!InDuel() || !isResultOn || !isSuccess || videoPlaying_) return;
  RewardedVideoService* videos = RewardedVideoService::Active();
  if (videos == nullptr) {
    if (AudioManager::instance != nullptr) AudioManager::instance->PlayEfx("BtnNo01Efx");
    return;
  }
  // Raised before the request, since both callbacks ignore an answer that finds it down.
  videoPlaying_ = true;
  ResultButtonsInteractable(false);
  // The answer may come after the scene has gone: it reaches the manager that asked, if it still waits.
  videos->ShowRewardedVideo(
      [] {
        // Looked up when the answer arrives instead of captured at the request, so a manager
        // destroyed in the meantime is not touched.
        ChallengeManager* self = instance;
        if (self == nullptr || !self->videoPlaying_) return;
        // Must be lowered before ChallengeResultBtn is called below, which refuses to act while a
        // video plays.
        self->videoPlaying_ = false;
        self->ResultButtonsInteractable(true);
        DataCtrl::AdsSum = DataCtrl::AdsSum + 1;
        DailyMissionManager::Report("D_Watch_Ads", 1);
        self->ChallengeResultBtn(kVideoRewardMultiplier);
      },
      AdPlacement::ChallengeResult,
      [] {
        ChallengeManager* self = instance;
        if (self == nullptr || !self->videoPlaying_) return;
        // Without a reward the result stays open and both buttons work again, so the player can
        // claim normally or ask once more.
        self->videoPlaying_ = false;
        self->ResultButtonsInteractable(true);
      });
}

void ChallengeManager::ResultButtonsInteractable(bool on) {
  if (challengeResultPanel == nullptr) return;
  for (engine::Button* button : {challengeResultPanel->claimBtn, challengeResultPanel->multiplyBtn})
    if (button != nullptr) button->interactable = on;
}

void ChallengeManager::RefreshAutoTouchButton() {
  if (AdsBuffManager::Instance != nullptr) AdsBuffManager::Instance->UpdateAutoTouchButtonUI();
}

// Settles the result and leaves the duel. A num above zero multiplies the reward of a won duel;
// with zero or a loss nothing is paid, and the way back to training is the same.
void ChallengeManager::ChallengeResultBtn(int num) {
  // One answer per result, and none of the pop-up's own while its video plays.
  if (!InDuel() || !isResultOn || videoPlaying_) return;
  const OpponentData* roster = OpponentData::instance;
  PlayerData* stats = PlayerData::Instance;
  UIManager* hud = UIManager::instance;
  AudioManager* audio = AudioManager::instance;
  OpponentManager* opponent = OpponentManager::instance;
  int r = currentChallengeOpponent;
  // Only a won duel pays; the loss pop-up's button passes no multiplier either way.
  if (num > 0 && isSuccess) {
    const int lv = DataCtrl::ChallengeLv;
    // Without a roster the limit becomes lv itself, so the comparison with the limit does not
    // block the climb.
    const int limit = roster != nullptr ? roster->opponentLimit : lv;
    // Only beating the highest rung climbs: with the ladder at 7, beating entry 7 opens 8, while
    // beating entry 3 leaves it at 7.
    if (lv <= limit && lv == r) {
      if (lv == 2 && RateUsManager::Instance != nullptr) RateUsManager::Instance->RateUsPanelOnOff();
      DataCtrl::ChallengeLv = lv + 1;
      isMaxOpponent = true;
      // Raised after the new level is stored, so a listener that reads ChallengeLv sees the rung
      // just opened.
      ChallengeBeat.Raise();
    } else {
      isMaxOpponent = false;
    }

    // Changes the stored reward itself: 300 with a num of 2 becomes 600, and a buff of 1.5 then
    // pays 900.
    challengeGoldReward *= num;
    challengeExpReward *= num;
    const double goldBuff = stats != nullptr ? stats->goldBuffSum : 1;
    const double expBuff = stats != nullptr ? stats->expBuffSum : 1;
    const double gold = goldBuff * challengeGoldReward;
    const double exp = challengeExpReward * expBuff;
    EventsManager::GoldValueChanged(gold, "challenge_result");
    if (stats != nullptr) {
      stats->destiExp += exp;
      const GameManager* manager = GameManager::instance;
      const int level = DataCtrl::PlayerLvl;
      // At the top level there is no next entry of the table to compare with.
      if (manager != nullptr && level >= 0 && static_cast<size_t>(level) < manager->lvExp.size() &&
          stats->destiExp >= manager->lvExp[static_cast<size_t>(level)]) {
        // Keeps what lies beyond the threshold: 130 experience against a threshold of 100 leaves
        // 30. destiExp itself is not reduced here.
        stats->destiExp02 = stats->destiExp - manager->lvExp[static_cast<size_t>(level)];
      }
    }
    if (audio != nullptr) audio->PlayRewardEfx("PurchaseGold");
    if (hud != nullptr) {
      ShowGain(hud->GoldAddAmountText, gold);
      ShowGain(hud->ExpAddAmountText, exp);
      hud->GoldUIOff();
      hud->ExpUIOff();
    }

    // Gems by the rank stored before this win, whichever difficulty was played; then the rank rises.
    DataCtrl::CurrentOpponent = r;
    EventsManager::GemValueChanged(GetRewardForRank(DataCtrl::EnemyChallengeRankLevel(r)),
                                   "challenge_result");
    DataCtrl::UnlockNextRankLevel();
    // After a win r is the highest rung even if a lower one was fought: beating entry 3 with the
    // ladder at 7 gives 7, so training goes on at 6 and the panel next offers 7.
    r = DataCtrl::ChallengeLv;
    if (!isMaxOpponent && opponent != nullptr)
      opponent->UpdateOpponentSprite(DataCtrl::CurrentOpponent, false);
  } else {
    PanelSound();
    if (opponent != nullptr) opponent->UpdateOpponentSprite(DataCtrl::CurrentOpponent, false);
  }

  // The duel's clocks end with it. The countdown may sit inside one of its 0.1 s waits; left running,
  // it would find the flags cleared for training below and go on counting down a duel that is over.
  StopDuelRoutines();
  // Starts after a win and a loss alike, and CoolTimeRoutine takes it down from here.
  DataCtrl::ChallengeCoolTimeRemain = challengeCoolTimeMax;
  // The payout is done by now. Leaving the duel before the fighters reload lets InitSetting run in
  // training mode.
  if (GameManager::instance != nullptr) GameManager::instance->gameMode = 0;
  SetTrainingFactors();
  // Cleared only after the payout, which depends on isSuccess. With isResultOn down, a second
  // press of the result button is refused.
  isChallengeFinish = isResultOn = isGiveUp = isFail = isSuccess = false;
  fallPending_ = false;
  isChallengeFinishReward = true;
  // The next training opponent is stored before the fighters reload, so they reload with its numbers.
  const int next = std::max(r - 1, 0);
  // Training resumes one entry below r: losing to entry 5 gives 4, and climbing from 5 to 6 gives
  // 5, the opponent just beaten.
  DataCtrl::CurrentOpponent = next;
  ResetFighters();
  // Hiding the slider also ends the clock's refresh in Update.
  Show(ChallengeTimeSliderObj, false);
  ClearFever();
  PlayerController* controller = PlayerController::Instance;
  // Only ever switches it on, so a player who started the duel without auto touch stays without
  // it.
  if (isAutoActived && controller != nullptr) controller->autoTouchEnabled = true;
  isAutoActived = false;
  if (challengeResultPanel != nullptr) challengeResultPanel->CloseResultPanel();
  Show(ChallengeResultPanel, false);
  if (hud != nullptr) hud->DefenseAvoidBtnOnOff();
  RefreshAutoTouchButton();
  PlayMusic("MainBGM");
  if (opponent != nullptr) opponent->ActivateNextOpponent(next);
  if (BgManager::instance != nullptr) BgManager::instance->BgUpdate();
  currentChallengeOpponent = r;  // the next rung after a climb, else the rung just fought
}

// panelOpen is asked of the panel node itself, so it cannot differ from what the scene shows.
void ChallengeManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("currentChallengeOpponent", currentChallengeOpponent);
  inspector.Field("clickedDifficulty", clickedDifficulty);
  inspector.Field("isChallengeFinish", isChallengeFinish);
  inspector.Field("challengeRemainTime", challengeRemainTime);
  inspector.Field("isGiveUp", isGiveUp);
  inspector.Field("isFail", isFail);
  inspector.Field("isSuccess", isSuccess);
  inspector.Field("isResultOn", isResultOn);
  inspector.Field("isMaxOpponent", isMaxOpponent);
  inspector.Field("damagePow", damagePow);
  inspector.Field("defensePow", defensePow);
  inspector.Field("challengeCoolTimeRemain", DataCtrl::ChallengeCoolTimeRemain.Get());
  inspector.Field("panelOpen", IsPanelOpen());
}

}  // namespace game
