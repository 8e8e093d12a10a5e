#include "game/rewards/tutorial_manager.h"

#include "engine/anim/animator.h"
#include "engine/scene/node.h"
#include "game/combat/anim_event_manager.h"
#include "game/combat/attack_button.h"
#include "game/combat/fight_triggers.h"
#include "game/combat/opponent_manager.h"
#include "game/combat/parry_button.h"
#include "game/combat/player_controller.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_config.h"
#include "game/presentation/ui_manager.h"

namespace game {
namespace {

const int kAnimSpeedMultiplier = engine::Animator::StringToHash("AnimSpeedMultiplier");

// The flags a tutorial leaves behind must never outlive it: they stop the opponent from defending,
// dodging or acting at all.
void ClearOpponentFlags() {
  DataCtrl::OpponentOnlyIdle = false;
  DataCtrl::OpponentOnlyAttack = false;
}

}  // namespace

TutorialManager::TutorialManager() {
  instance = this;
}

TutorialManager::~TutorialManager() {
  if (instance == this) instance = nullptr;
}

bool TutorialManager::MayStart() {
  const bool enabled = GameConfig::Instance != nullptr && GameConfig::Instance->inputTutorial;
  return enabled && !DataCtrl::TutorialDone && DataCtrl::CurrentExp < kMaxStartExp;
}

bool TutorialManager::TutorialRunning() {
  return instance != nullptr && instance->running_;
}

TutorialStep TutorialManager::Step() const {
  const int step = DataCtrl::CurrentTutorialStep;
  return step >= 0 && step <= static_cast<int>(TutorialStep::Success) ? static_cast<TutorialStep>(step)
                                                                      : TutorialStep::None;
}

void TutorialManager::SetStep(TutorialStep step) {
  DataCtrl::CurrentTutorialStep = static_cast<int>(step);
}

void TutorialManager::Start() {
  if (winText != nullptr) {
    winText->localScale = {0, 0, 1};
    winText->SetActive(false);
  }
  // A crash in the middle of an earlier tutorial leaves its flags and its step in the save; they would
  // keep the opponent from defending and the fever from filling, whatever this player's EXP.
  ClearOpponentFlags();
  SetStep(TutorialStep::None);
  // Whether the tutorial is on is a remote setting: decide once the settings are known.
  GameConfig* config = GameConfig::Instance;
  if (config != nullptr && !config->isInit) {
    configLoaded_ = config->OnConfigLoaded.Subscribe([this] {
      configLoaded_ = {};
      if (MayStart()) StartTutorial();
    });
    return;
  }
  if (MayStart()) StartTutorial();
}

void TutorialManager::OnDestroy() {
  // Closing the scene or the app in the middle counts as done: an interrupted tutorial never returns.
  DataCtrl::TutorialDone = true;
  ClearOpponentFlags();
  SetStep(TutorialStep::None);
  running_ = false;
  tutorialSubscriptions_.clear();
  configLoaded_ = {};
}

void TutorialManager::Update(float /*dt*/) {
  // Whatever switches auto-touch on meanwhile gets it once the tutorial ends.
  PlayerController* controller = PlayerController::Instance;
  if (running_ && controller != nullptr && controller->autoTouchEnabled) {
    autoTouchBefore_ = true;
    controller->autoTouchEnabled = false;
  }
}

void TutorialManager::StartTutorial() {
  if (running_) return;
  running_ = true;
  if (UIManager::instance != nullptr) UIManager::instance->TutorialUISetupOnOff(true);
  // Auto-touch would play the steps by itself; it comes back as it was once the tutorial ends.
  if (PlayerController* controller = PlayerController::Instance) {
    autoTouchBefore_ = controller->autoTouchEnabled;
    controller->autoTouchEnabled = false;
  }
  if (attackBtn != nullptr) {
    tutorialSubscriptions_.push_back(attackBtn->OnButtonClick.Subscribe([this] { OnAttackClick(); }));
  }
  if (parryBtn != nullptr) {
    tutorialSubscriptions_.push_back(parryBtn->OnButtonClick.Subscribe([this] { OnParryClick(); }));
    // The guard is held, so the frozen swing goes on as soon as it rises, not only at the release.
    tutorialSubscriptions_.push_back(parryBtn->OnButtonPressed.Subscribe([this] { OnParryClick(); }));
  }
  if (opponentAnimEvent != nullptr) {
    tutorialSubscriptions_.push_back(opponentAnimEvent->OnAttackInit.Subscribe([this] { OnAttackInit(); }));
    tutorialSubscriptions_.push_back(opponentAnimEvent->OnOpponentReload.Subscribe(
        [this](bool reloading) { OnOpponentReload(reloading); }));
    tutorialSubscriptions_.push_back(
        opponentAnimEvent->OnOpponentDestabilised.Subscribe([this] { OnOpponentDestabilised(); }));
  }
  SetStep(TutorialStep::Attack);
  DataCtrl::OpponentOnlyIdle = true;
  DataCtrl::OpponentOnlyAttack = false;
  if (attackBtn != nullptr) attackBtn->ShowClickImage();
  if (parryBtn != nullptr) parryBtn->DisableButton();
}

void TutorialManager::SetOpponentSpeed(float speed) {
  OpponentManager* opponent = OpponentManager::instance;
  if (opponent != nullptr && opponent->OpponentAnim != nullptr) {
    opponent->OpponentAnim->SetFloat(kAnimSpeedMultiplier, speed);
  }
}

void TutorialManager::StopHintTimer() {
  if (IsRunning(hintTimer_)) StopCoroutine(hintTimer_);
  hintTimer_ = {};
}

engine::Routine TutorialManager::AttackHintRoutine() {
  co_await engine::WaitForSeconds(kHintDelay);
  // The blow of the tap lands after the tap: look again, so a nearly beaten opponent gets no hint.
  const OpponentManager* opponent = OpponentManager::instance;
  if (opponent != nullptr && opponent->opponentHp <= opponent->opponentMaxHp * kHintHpShare) co_return;
  if (attackBtn != nullptr) attackBtn->ShowClickImage();
}

void TutorialManager::OnAttackClick() {
  if (attackBtn != nullptr) attackBtn->HideClickImage();
  StopHintTimer();
  const OpponentManager* opponent = OpponentManager::instance;
  const bool nearlyDown =
      opponent != nullptr && opponent->opponentHp <= opponent->opponentMaxHp * kHintHpShare;
  if (!nearlyDown) hintTimer_ = StartCoroutine(AttackHintRoutine());
  SetOpponentSpeed(1);
}

void TutorialManager::OnAttackInit() {
  SetOpponentSpeed(0);
  if (parryBtn != nullptr) {
    parryBtn->EnableButton();
    parryBtn->ShowClickImage();
  }
}

void TutorialManager::OnParryClick() {
  SetOpponentSpeed(1);
  if (parryBtn != nullptr) parryBtn->HideClickImage();
}

void TutorialManager::OnOpponentDestabilised() {
  SetStep(TutorialStep::CounterAttack);
  SetOpponentSpeed(0);
  if (attackBtn != nullptr) {
    attackBtn->EnableButton();
    attackBtn->ShowClickImage();
  }
  if (parryBtn != nullptr) {
    parryBtn->DisableButton();
    parryBtn->HideClickImage();
  }
}

void TutorialManager::OnOpponentReload(bool /*reloading*/) {
  const TutorialStep step = Step();
  if (step == TutorialStep::Attack) {
    SetStep(TutorialStep::Parry);
    DataCtrl::OpponentOnlyIdle = false;
    DataCtrl::OpponentOnlyAttack = true;
  } else if (step == TutorialStep::CounterAttack) {
    SetStep(TutorialStep::Success);
    if (PlayerController* controller = PlayerController::Instance;
        controller != nullptr && controller->playerAnim != nullptr) {
      controller->playerAnim->SetTrigger(triggers::Win);
    }
    ShowVictoryText();
  } else {
    return;
  }
  // A hint timer still running from the last tap would point at a button that is now disabled.
  StopHintTimer();
  if (attackBtn != nullptr) {
    attackBtn->HideClickImage();
    attackBtn->DisableButton();
  }
}

void TutorialManager::ShowVictoryText() {
  if (winText != nullptr) {
    winText->localScale = {0, 0, 1};
    winText->SetActive(true);
    winText->localScale = {1, 1, 1};
  }
  Invoke("EndTutorial", kVictorySeconds, [this] { EndTutorial(); });
}

void TutorialManager::EndTutorial() {
  if (!running_) return;
  StopHintTimer();
  CancelInvoke("EndTutorial");
  DataCtrl::TutorialDone = true;
  ClearOpponentFlags();
  SetStep(TutorialStep::None);
  running_ = false;
  if (UIManager::instance != nullptr) UIManager::instance->TutorialUISetupOnOff(false);
  for (ActionButton* button : {static_cast<ActionButton*>(attackBtn), static_cast<ActionButton*>(parryBtn)}) {
    if (button == nullptr) continue;
    button->EnableButton();
    button->HideClickImage();
  }
  if (winText != nullptr) {
    winText->SetActive(false);
    winText->localScale = {0, 0, 1};
  }
  SetOpponentSpeed(1);
  PlayerController* controller = PlayerController::Instance;
  if (controller != nullptr && controller->playerAnim != nullptr) {
    controller->playerAnim->SetBool(triggers::ToIdle, true);
  }
  OpponentManager* opponent = OpponentManager::instance;
  if (opponent != nullptr && opponent->OpponentAnim != nullptr) {
    opponent->OpponentAnim->SetBool(triggers::ToIdle, true);
  }
  if (PlayerData::Instance != nullptr) PlayerData::Instance->PlayerReload();
  if (opponent != nullptr) opponent->OpponentReload(false);
  if (controller != nullptr) controller->autoTouchEnabled = autoTouchBefore_;
  tutorialSubscriptions_.clear();
}

void TutorialManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("running", running_);
  inspector.Field("step", static_cast<int>(Step()));
  inspector.Field("hintTimer", IsRunning(hintTimer_));
  // The freeze: the opponent's animator speed factor, 0 while it waits for the player.
  const OpponentManager* opponent = OpponentManager::instance;
  inspector.Field("opponentSpeed", opponent != nullptr && opponent->OpponentAnim != nullptr
                                       ? opponent->OpponentAnim->GetFloat(kAnimSpeedMultiplier)
                                       : 1.0f);
}

}  // namespace game
