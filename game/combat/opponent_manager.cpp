/*
 * Runs the opponent's side of a fight and the panel for choosing one. An endless routine started
 * in Start waits a drawn interval, reads both fighters' animation flags and answers with an
 * animator trigger, directly or after a wind-up. AttackFun then settles a blow from what the
 * player is doing, and its outcome feeds the hit points in DataCtrl, the animators, the sounds and
 * the challenge ladder. Reload, rank and sprite methods load an entry's numbers and looks, and
 * WriteLook copies the looks to the painter. The panel methods change the saved entry or the shown
 * stage first and then redraw everything from that state.
 */
#include "game/combat/opponent_manager.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/fighter_look.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/random/random.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/combat/anim_event_manager.h"
#include "game/combat/balancing_tool.h"
#include "game/combat/challenge_manager.h"
#include "game/combat/fight_triggers.h"
#include "game/combat/gold_mode_manager.h"
#include "game/combat/opponent_data.h"
#include "game/combat/opponent_frame.h"
#include "game/combat/player_controller.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_config.h"
#include "game/core/game_manager.h"
#include "game/effects/bg_manager.h"
#include "game/effects/camera_shake.h"
#include "game/effects/object_pooling_manager.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/big_number.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/message_manager.h"
#include "game/presentation/ui_manager.h"
#include "game/progression/item_manager.h"
#include "game/rewards/daily_mission_manager.h"
#include "game/rewards/tutorial_manager.h"
#include "halvex/analytics/hx_analytics.h"

namespace game {
namespace {

// The idle clip's speed parameter, hashed once for the whole class.
const int kIdleSpeed = engine::Animator::StringToHash("IdleSpeed");

// The classic layout has a stage tab for each of its six stages.
constexpr size_t kClassicStageTabs = 6;

// Challenge rank factors on the fought entry's power and hit points, by difficulty.
constexpr std::array<double, 3> kRankFactors = {1, 30, 100};

// Without a localization manager (tools, bare tests) a key stands for its text.
std::string Localized(const std::string& key) {
  if (LocalizationManager::Instance == nullptr) return key;
  return LocalizationManager::Instance->GetLocalizedText(key);
}

// Looks up a list by index and returns null outside it, so a caller can tell an absent entry from
// a stored value. Negative indexes are refused before the cast to size_t, which would turn them
// into huge numbers. The pointer holds only until the vector changes.
template <typename T>
const T* At(const std::vector<T>& values, int index) {
  return index >= 0 && static_cast<size_t>(index) < values.size() ? &values[static_cast<size_t>(index)]
                                                                  : nullptr;
}

// The share of the opponent's damage that reaches the player, as the challenge ladder sets it: half in
// training, full in a duel. Scenes built without the ladder keep the same shares.
double DamagePow() {
  if (ChallengeManager::instance != nullptr) return ChallengeManager::instance->damagePow;
  return GameManager::InChallenge() ? 1.0 : 0.5;
}

// A duel's blows count only in its fighting phase, and none while the ladder's panel is open.
bool ChallengeBlocksBlows() {
  // The panel test comes first and stands apart from the mode: an open panel stops blows in
  // training as well, while the give-up and finish flags count only in a challenge.
  if (ChallengeManager::PanelOpen()) return true;
  const ChallengeManager* ladder = ChallengeManager::instance;
  return GameManager::InChallenge() && ladder != nullptr && (ladder->isGiveUp || ladder->isChallengeFinish);
}

// Does nothing in training or without a ladder, so the shared blow code can call it without asking
// which mode is running.
void AskForResult() {
  if (GameManager::InChallenge() && ChallengeManager::instance != nullptr)
    ChallengeManager::instance->ResultCheckInvoke();
}

// Raise this before WinFun, because WinFun asks the ladder for the result and the failure must be
// on record by then.
void MarkChallengeFailed() {
  if (GameManager::InChallenge() && ChallengeManager::instance != nullptr)
    ChallengeManager::instance->isFail = true;
}

}  // namespace

OpponentManager::OpponentManager() {
  instance = this;
}

OpponentManager::~OpponentManager() {
  // Cleared only while it still points here: if a newer manager has already taken the pointer
  // over, destroying this one must leave it alone.
  if (instance == this) instance = nullptr;
}

// Combat numbers go through this method so that they follow the ladder in a duel, while the
// selection panel reads DataCtrl::CurrentOpponent directly.
int OpponentManager::FoughtEntry() const {
  if (GameManager::InChallenge() && ChallengeManager::instance != nullptr)
    return ChallengeManager::instance->currentChallengeOpponent;
  return DataCtrl::CurrentOpponent;
}

// Null means there is no balancing for this fight: it is switched off, its tool or configuration
// is absent, or the entry lies outside the table. The pointer leads into the tool's own list, so
// the callers fetch it again for each decision instead of keeping it.
const OpponentBalancedData* OpponentManager::Balanced() const {
  const GameConfig* config = GameConfig::Instance;
  const BalancingTool* tool = BalancingTool::Instance;
  if (config == nullptr || !config->useBalancing || tool == nullptr) return nullptr;
  if (tool->Config() == nullptr) return nullptr;
  const auto& datas = tool->Config()->opponentDatas;
  const int entry = FoughtEntry();
  return entry >= 0 && static_cast<size_t>(entry) < datas.size() ? &datas[static_cast<size_t>(entry)]
                                                                 : nullptr;
}

bool OpponentManager::NewLayout() const {
  // The roster chose its layout at start-up; the looks follow the roster, not a later setting.
  return OpponentData::instance != nullptr &&
         OpponentData::instance->opponentLimit == OpponentData::kNewOpponentLimit;
}

void OpponentManager::Start() {
  SelectColor = {1, 0.87058824f, 0.24313726f, 1};
  NoneSelectColor = {0.8901961f, 0.8901961f, 0.8901961f, 1};
  // Ten entries make a stage, and integer division finds it: entry 37 opens the panel on stage 3.
  currentStage = DataCtrl::CurrentOpponent / 10;
  hitValue = 0;
  hitCount = 0;
  // The upper bound is exclusive, so this draws 1, 2 or 3, the indexes used with the attack
  // trigger tables.
  _attackKind = engine().random().Range(1, 4);
  isActionPossible = true;
  if (OpponentAnimEventManager != nullptr) OpponentAnimEventManager->ClearAll();
  if (BgManager::instance != nullptr) BgManager::instance->BgUpdate();
  StartCoroutine(ActionRoutine());
  if (!NewLayout()) {
    // The classic roster has six stages: the tabs of the later ones are never shown.
    for (size_t t = kClassicStageTabs; t < TapBtnOpponent.size(); ++t) {
      if (TapBtnOpponent[t] != nullptr) TapBtnOpponent[t]->SetActive(false);
    }
    // UpdateOpponentPanel walks these lists by their size and would switch the later tabs on again
    // once enough entries are unlocked. Dropping them prevents that, and the nodes have to be
    // hidden first because their pointers are lost here.
    if (TapBtnText.size() > kClassicStageTabs) TapBtnText.resize(kClassicStageTabs);
    if (TapBtnOpponent.size() > kClassicStageTabs) TapBtnOpponent.resize(kClassicStageTabs);
    if (TapBtnImage.size() > kClassicStageTabs) TapBtnImage.resize(kClassicStageTabs);
  }
}

// Each pass draws a new interval, waits it out, and takes at most one decision. The fighters'
// state is read after the wait, so the decision rests on the present moment and not on the state
// when the interval was drawn.
engine::Routine OpponentManager::ActionRoutine() {
  for (;;) {
    const bool challenge = GameManager::InChallenge();
    _attackInterval =
        OpponentDecision::AttackInterval(engine().random(), challenge, Balanced(), FoughtEntry());
    // The wait stands at the top of the loop so that every continue below passes through it again;
    // without it a pass that cannot act would spin without giving control back.
    co_await engine::WaitForSeconds(_attackInterval);
    const AnimEventManager* self = OpponentAnimEventManager;
    const AnimEventManager* player = PlayerAnimEventManager;
    if (self == nullptr || player == nullptr) continue;
    const bool goldMode = GoldModeManager::instance != nullptr && GoldModeManager::instance->isGoldMode;
    // A dead opponent, an exhausted player, a win on either side, gold mode or the challenge panel
    // all leave the opponent idle for this pass only. The routine keeps running and takes up the
    // fight again when these clear.
    const bool canAct = !ChallengeManager::PanelOpen() && !ChallengeManager::Finished() && !goldMode &&
                        isActionPossible && !self->isWin && !player->isWin && opponentHp > 0 &&
                        !player->isExhausted;
    if (!canAct) continue;
    // A stunned player is answered before anything else, then one whose guard was broken. Only
    // when neither opening exists, and the opponent is itself free of any action or stun, does it
    // choose a fresh action.
    if (!self->isCounterAttack && player->isStun) {
      OpponentCounterAttack();
    } else if (!self->isDefenseAttack && player->isDefenseStun) {
      OpponentDefenseAttack();
    } else if (!self->isAttack && !self->isCounterAttack && !self->isDefense && !self->isAvoid &&
               !self->isRest && !self->isStun && !self->isDefenseStun) {
      // Lowered before the action starts, so that later passes fail canAct and cannot stack a
      // second action on the first. OpponentReload raises it again for a new fight.
      isActionPossible = false;
      if (DataCtrl::OpponentOnlyIdle) {
        if (OpponentAnim != nullptr) OpponentAnim->SetBool(triggers::ToIdle, true);
      } else {
        OpponentAi();
      }
    }
  }
}

// The decision weighs the opponent's hitCount along with the balancing weights, which come from a
// null entry when balancing is off. An attack is handed to its own routine because it needs a
// visible wait; defence, dodge and rest are set off at once.
void OpponentManager::OpponentAi() {
  const OpponentBalancedData* balanced = Balanced();
  const OpponentAction action = OpponentDecision::Decide(
      engine().random(), OpponentDecision::WeightsOf(balanced), hitCount, DataCtrl::OpponentOnlyAttack);
  _selectedAction = static_cast<int>(action);
  if (action == OpponentAction::Attack) {
    StartCoroutine(LaunchAttackWithWindUp());
    return;
  }
  // A mark still up from a wind-up would announce a blow that is not coming.
  if (exclamationMark != nullptr) exclamationMark->SetActive(false);
  if (OpponentAnim == nullptr) return;
  OpponentAnim->SetTrigger(action == OpponentAction::Defense ? triggers::Defense
                           : action == OpponentAction::Avoid ? triggers::Avoid
                                                             : triggers::Rest);
}

// With the default wind-up of 0.5 seconds the mark and the button tint appear at 0, the swing is
// triggered at 0.5, and both are taken back at 1.0, after the hold. The warning therefore overlaps
// the start of the swing.
engine::Routine OpponentManager::LaunchAttackWithWindUp() {
  if (exclamationMark != nullptr) exclamationMark->SetActive(true);
  if (blockBtnBackground != nullptr) blockBtnBackground->color = blockBtnWindUpColor;
  const float windUp = GameConfig::Instance != nullptr ? GameConfig::Instance->windUpDuration : 0.5f;
  co_await engine::WaitForSeconds(windUp);
  // The tutorial teaches the parry on one swing; everybody else meets all three.
  if (TutorialManager::TutorialRunning()) _attackKind = 1;
  // The kind is read after the wait, so the tutorial's choice takes effect. AttackFun uses the
  // same number for the dodge stumble and the block recoil, which keeps those reactions matched to
  // the swing.
  if (OpponentAnim != nullptr) OpponentAnim->SetTrigger(triggers::Attack[_attackKind]);
  co_await engine::WaitForSeconds(kWindUpHoldSeconds);
  if (exclamationMark != nullptr) exclamationMark->SetActive(false);
  if (blockBtnBackground != nullptr) blockBtnBackground->color = engine::Color::White();
}

// The flag does two jobs: it keeps ActionRoutine from launching a second counter on the same stun,
// and it tells AttackFun to use the counter damage factor. It is set before the trigger so that
// both see it from the first moment of the animation.
void OpponentManager::OpponentCounterAttack() {
  if (opponentHp <= 0 || OpponentAnimEventManager == nullptr) return;
  OpponentAnimEventManager->isAvoid = false;
  OpponentAnimEventManager->isCounterAttack = true;
  isActionPossible = true;
  if (OpponentAnim != nullptr) OpponentAnim->SetTrigger(triggers::CounterAttack[_attackKind]);
}

// Shares the counter attack's animations but raises a different flag. AttackFun looks only at
// isCounterAttack, so this blow by itself does plain damage without the counter factor.
void OpponentManager::OpponentDefenseAttack() {
  if (opponentHp <= 0 || OpponentAnimEventManager == nullptr) return;
  OpponentAnimEventManager->isDefense = false;
  OpponentAnimEventManager->isDefenseAttack = true;
  isActionPossible = true;
  if (OpponentAnim != nullptr) OpponentAnim->SetTrigger(triggers::CounterAttack[_attackKind]);
}

// Settles one blow by the first case that fits: opponent already dead, dodge, parry, plain block,
// exhausted player, player already down, and last an open hit. The order matters, since a parry is
// also a defence and must be tested before the plain block. The early returns leave _attackKind as
// it was.
void OpponentManager::AttackFun() {
  AnimEventManager* player = PlayerAnimEventManager;
  PlayerData* stats = PlayerData::Instance;
  PlayerController* controller = PlayerController::Instance;
  if (player == nullptr || stats == nullptr) return;
  if (ChallengeBlocksBlows()) return;
  if (GoldModeManager::instance != nullptr && GoldModeManager::instance->isGoldMode) return;
  AudioManager* audio = AudioManager::instance;
  CameraShake* shake = CameraShake::instance;
  auto sound = [audio](const char* clip) {
    if (audio != nullptr) audio->PlayPlayerEfx(clip);
  };
  // The opponent's blows are never critical; each shows its number on the player.
  auto show = [this](int kind) {
    // The damage is read when the lambda runs, so each branch has to set _damage before calling
    // it.
    if (ObjectPoolingManager::instance != nullptr)
      ObjectPoolingManager::instance->DamageTextSpawn(_damage, ObjectPoolingManager::kWhoPlayer, kind, false);
  };
  auto shakeBy = [shake](float CameraShake::*magnitude) {
    // The caller names the magnitude by a pointer to member, which is read only once the shaker is
    // known to exist.
    if (shake != nullptr) shake->CameraShaking(shake->*magnitude);
  };
  // The equipped weapon's rank decides whether a guard rings of wood or of steel.
  auto blockSound = [&] {
    ItemManager* items = ItemManager::Instance;
    sound(items != nullptr && items->CurrentWeapon().ID() >= 6 ? "Block_SteelEfx" : "Block_WoodEfx");
  };
  // The opponent can die with a swing already under way; such a blow does no damage and only
  // repeats the fall and asks for the result.
  if (opponentHp <= 0) {
    if (OpponentAnim != nullptr) OpponentAnim->SetTrigger(triggers::Lose);
    AskForResult();
  } else if (player->isAvoid) {
    // Range(0, 2) gives 0 or 1, so the two swing sounds are equally likely.
    sound(engine().random().Range(0, 2) == 0 ? "SwingSwordEfx01" : "SwingSwordEfx02");
    if (controller != nullptr) controller->hitCount = 0;
    if (OpponentAnim != nullptr) OpponentAnim->SetTrigger(triggers::StunAvoid[_attackKind]);
    DailyMissionManager::Report("D_Block_Hit", 1);
  } else if (player->isDefense && controller != nullptr &&
             controller->CurrentState() == PlayerController::BlockState::ParryWindow) {
    blockSound();
    // A parry costs no hit points, yet a zero is still shown as a blocked number. The stumble is
    // fixed at index 3 here, whichever swing was parried, while a dodge uses the index of the
    // swing.
    controller->hitCount = 0;
    if (OpponentAnim != nullptr) OpponentAnim->SetTrigger(triggers::StunAvoid[3]);
    _damage = 0;
    show(ObjectPoolingManager::kKindBlocked);
    shakeBy(&CameraShake::defenseShaking);
    DailyMissionManager::Report("D_Block_Hit", 1);
  } else if (player->isDefense) {
    if (controller != nullptr) controller->hitCount = 0;
    // A block lets part of the blow through. With power 100, a defence factor of 0.5, a buff of
    // 0.8 and the training share of 0.5, the player loses 20.
    _damage = opponentPower * stats->defenseDamagePow * stats->defenseBuff * DamagePow();
    blockSound();
    DataCtrl::PlayerCurrentHp = DataCtrl::PlayerCurrentHp - _damage;
    show(ObjectPoolingManager::kKindBlocked);
    // The part that gets through a guard can still finish the player, so this branch needs the
    // same defeat steps as an open hit.
    if (DataCtrl::PlayerCurrentHp <= 0) {
      MarkChallengeFailed();
      shakeBy(&CameraShake::defeatAttackShaking);
      WinFun();
    } else {
      shakeBy(&CameraShake::defenseShaking);
      // The blocked attacker recoils, open to the player's attack out of the guard.
      if (OpponentAnim != nullptr) OpponentAnim->SetTrigger(triggers::BlockDefense[_attackKind]);
    }
  } else if (player->isExhausted) {
    return;  // the attack kind is not drawn again either
  } else if (DataCtrl::PlayerCurrentHp <= 0) {
    // a fighter already down takes nothing more
  } else {
    const bool counter = OpponentAnimEventManager != nullptr && OpponentAnimEventManager->isCounterAttack;
    // Ends the stun that invited the counter; left standing, it would make ActionRoutine counter
    // again once the opponent's own flag is down.
    if (counter) player->isStun = false;
    // With power 40, a counter factor of 1.5 and the training share of 0.5, a counter takes 30 and
    // a plain hit 20.
    _damage = (counter ? opponentPower * stats->counterDamagePow : opponentPower) * DamagePow();
    if (audio != nullptr) {
      audio->PlayPlayerHitEfx(counter                              ? "HitEfx03"
                              : engine().random().Range(0, 2) == 0 ? "HitEfx01"
                                                                   : "HitEfx02");
    }
    DataCtrl::PlayerCurrentHp = DataCtrl::PlayerCurrentHp - _damage;
    show(counter ? ObjectPoolingManager::kKindCounter : ObjectPoolingManager::kKindNormal);
    if (DataCtrl::PlayerCurrentHp > 0) {
      stats->hitValue = PlayerData::kHitFaceSeconds;
      // Counts the blows taken in a row: a dodge, a parry or a block above sets it back to zero.
      if (controller != nullptr) ++controller->hitCount;
      stats->PlayerBloodEffect();
      if (PlayerAnim != nullptr) PlayerAnim->SetTrigger(triggers::Hit);
      shakeBy(counter ? &CameraShake::counterAttackShaking : &CameraShake::attackShaking);
    } else {
      shakeBy(&CameraShake::defeatAttackShaking);
      MarkChallengeFailed();
      WinFun();
    }
  }
  // Drawn only after the blow is settled, because the reactions above still need the kind of the
  // swing that was made.
  _attackKind = engine().random().Range(1, 4);
}

// The last blow may have pushed the hit points below zero, so they are set to exactly zero first.
// A duel ends here with both final animations and a request for the result. In training the player
// is only exhausted, and ActionRoutine holds off for as long as that flag is up.
void OpponentManager::WinFun() {
  DataCtrl::PlayerCurrentHp = 0.0;
  if (GameManager::InChallenge()) {
    if (PlayerAnim != nullptr) PlayerAnim->SetTrigger(triggers::Lose);
    if (OpponentAnim != nullptr) OpponentAnim->SetTrigger(triggers::Win);
    AskForResult();
    return;
  }
  if (PlayerAnimEventManager != nullptr) PlayerAnimEventManager->isExhausted = true;
  if (PlayerAnim != nullptr) PlayerAnim->SetTrigger(triggers::Exhausted);
}

void OpponentManager::OnOpponentDie() {
  opponentHp = 0;
  if (OpponentAnim != nullptr) {
    // A blow that kills right after a respawn finds the return to idle still asked for; that return
    // would win over the fall, the fall's reload would never come and the fight would stand still.
    OpponentAnim->SetBool(triggers::ToIdle, false);
    OpponentAnim->SetTrigger(triggers::Lose);
  }
  // WriteLook copies whether the aura node is active, so the node must be switched off before the
  // call or the fallen fighter would go on glowing.
  if (AuraFX != nullptr) AuraFX->SetActive(false);
  WriteLook();
}

// Puts the opponent back to a fresh start: no blood, no animation flags, no waiting swings, full
// hit points. It writes the plain roster numbers, so a challenge rank has to be applied after it;
// a reload that came later would undo OpponentRankChange.
void OpponentManager::OpponentReload(bool /*fromCheat*/) {
  std::fill(OpponentBlood.begin(), OpponentBlood.end(), kNoBlood);
  if (OpponentAnimEventManager != nullptr) OpponentAnimEventManager->ClearAll();
  // A swing asked for during the death must not play out after the respawn without its wind-up.
  if (OpponentAnim != nullptr) {
    for (int kind = 1; kind <= 3; ++kind) OpponentAnim->ResetTrigger(triggers::Attack[kind]);
  }
  isActionPossible = true;
  hitValue = 0;
  const OpponentData* roster = OpponentData::instance;
  const int entry = FoughtEntry();
  // An entry outside the roster keeps the previous power and hit points.
  if (roster != nullptr && entry >= 0 && static_cast<size_t>(entry) < roster->opponentPower.size()) {
    opponentPower = roster->opponentPower[static_cast<size_t>(entry)];
    opponentHp = opponentMaxHp = roster->opponentMaxHp[static_cast<size_t>(entry)];
  }
  // Brings back the glow that OnOpponentDie switched off.
  if (NewLayout()) UpdateAura(DataCtrl::CurrentOpponent);
  hitCount = 0;
  // Comes after the hit points are assigned, so that the bar can show the refilled values.
  if (UIManager::instance != nullptr) UIManager::instance->OpponentHpSliderUpdate();
}

void OpponentManager::SetIdleOnly(bool idleOnly) {
  DataCtrl::OpponentOnlyIdle = idleOnly;
}

void OpponentManager::Update(float dt) {
  const AnimEventManager* self = OpponentAnimEventManager;
  const bool attacking = self != nullptr &&
                         (self->isAttack || self->isCounterAttack || self->isDefenseAttack) &&
                         !self->isStun && !self->isDefenseStun;
  // Higher entries strike faster, by half a percent per entry: entry 20 attacks at 1.1 times
  // normal speed. Other animations, and an attack cut short by a stun, run at 1.
  animationSpeed = attacking ? 1.0f + 0.005f * static_cast<float>(FoughtEntry()) : 1.0f;
  if (OpponentAnim != nullptr) OpponentAnim->speed = animationSpeed;

  if (hitValue > 0) hitValue -= dt;
  const bool won = self != nullptr && self->isWin;
  const bool stunned = self != nullptr && (self->isStun || self->isDefenseStun);
  const int entry = FoughtEntry();
  // These ten entries have faces of their own, three each, found by the last digit. Entry 34 shows
  // frame 16 normally, 26 when stunned, and 36 when hit or down; a win shows the normal face.
  if (entry >= 30 && entry <= 39) {
    const int j = entry % 10;
    OpponentFace.frame = (opponentHp <= 0 || hitValue > 0) && !won ? 32 + j
                         : stunned && !won                         ? 22 + j
                                                                   : 12 + j;
  } else {
    // The shares only matter when nothing stronger applies: a win comes first, then death, a
    // recent hit and a stun. With 60 of 100 hit points left the share is 0.6 and the frame is 1. A
    // maximum of zero counts as share 0 to avoid the division.
    const double share = opponentMaxHp > 0 ? opponentHp / opponentMaxHp : 0;
    OpponentFace.frame = won               ? 7
                         : opponentHp <= 0 ? 8
                         : hitValue > 0    ? 6
                         : stunned         ? 11
                         : share >= 0.75   ? 0
                         : share >= 0.5    ? 1
                         : share >= 0.25   ? 2
                                           : 3;
  }
  // The face changes with the fight and is passed on every frame; the other parts of the look wait
  // for WriteLook.
  if (look != nullptr) look->face = OpponentFace.frame;
}

// The look holds copies, so a change to the body, the weapon or the aura stays invisible to the
// painter until this runs. The body mesh alone supplies the entry and the tint for the whole
// figure.
void OpponentManager::WriteLook() {
  if (look == nullptr) return;
  look->entry = OpponentBody.frame;
  look->weapon = OpponentWeapon.frame;
  look->face = OpponentFace.frame;
  look->tint = OpponentBody.color;
  look->aura = AuraFX != nullptr && AuraFX->activeSelf();
  look->auraColor = auraStartColor;
}

// The pointers lead to this object's own meshes, so colouring through them changes the members. A
// mesh added to the class must be listed here too, or the tier tint will pass it by.
std::array<OpponentManager::SpriteMesh*, 15> OpponentManager::AllSpriteMeshes() {
  return {&OpponentFace,  &OpponentBody,   &OpponentHead,   &OpponentHair,       &OpponentHelmet,
          &OpponentRarm,  &OpponentLarm,   &OpponentRleg,   &OpponentLleg,       &OpponentRfoot,
          &OpponentLfoot, &OpponentWeapon, &OpponentShield, &OpponentRHandColor, &OpponentLHandColor};
}

void OpponentManager::UpdateAura(int entry) {
  if (entry < kFirstTierEntry) {
    if (AuraFX != nullptr) AuraFX->SetActive(false);
    WriteLook();
    return;
  }
  const std::array<engine::Color, 4> tiers = {EvilAuraColor, DemonicAuraColor, CursedAuraColor,
                                              InfernalAuraColor};
  // Entry 57 gives (57 - 40) / 10 = 1, the second colour. Entries past the last tier would run off
  // the table, so the next line holds them at the fourth colour. The return above guarantees that
  // the difference is not negative.
  const size_t tier = static_cast<size_t>((entry - kFirstTierEntry) / 10);
  auraStartColor = tiers[std::min(tier, tiers.size() - 1)];
  if (AuraFX != nullptr) AuraFX->SetActive(true);
  WriteLook();
}

// Dresses the fighter as one entry, whose number serves both as the frame of the body parts and as
// the index of the skin colour. The face is left out of the frames because Update chooses it.
// Weapon frame 0 means bare hands, which is why entry 0 carries frame 1 in a challenge.
void OpponentManager::UpdateOpponentSprite(int currentOpponent, bool /*fromCheat*/) {
  const int n = currentOpponent;
  // Training opponents fight bare-handed; in a challenge each entry carries its own weapon.
  SwitchOpponentWeapon(GameManager::InChallenge() ? n + 1 : 0);
  for (SpriteMesh* part : {&OpponentHead, &OpponentHair, &OpponentHelmet, &OpponentBody, &OpponentRarm,
                           &OpponentLarm, &OpponentRleg, &OpponentLleg, &OpponentRfoot, &OpponentLfoot}) {
    part->frame = n;
  }
  const OpponentData* roster = OpponentData::instance;
  const engine::Color* skin = roster != nullptr ? At(roster->OpponentSkinColor, n) : nullptr;
  // An entry without a skin colour falls back to white, the meshes' default tint.
  const engine::Color skinColor = skin != nullptr ? *skin : engine::Color::White();
  OpponentRHandColor.color = skinColor;
  OpponentLHandColor.color = skinColor;

  if (!NewLayout()) {
    // The speed is written here as well, since the classic layout leaves before the tier code that
    // would otherwise set it.
    if (OpponentAnim != nullptr) OpponentAnim->SetFloat(kIdleSpeed, 1.0f);
    WriteLook();
    return;
  }
  // The new layout's tiers (entry 40 on) tint the whole fighter but the face, idle faster and glow;
  // below them every mesh under the animator, the hands included, goes back to white.
  const bool tier = n >= kFirstTierEntry;
  for (SpriteMesh* mesh : AllSpriteMeshes()) mesh->color = tier ? skinColor : engine::Color::White();
  // The face is among the meshes coloured by the loop, so its white has to be restored afterwards.
  OpponentFace.color = engine::Color::White();
  if (OpponentAnim != nullptr) OpponentAnim->SetFloat(kIdleSpeed, tier ? kTierIdleSpeed : 1.0f);
  UpdateAura(n);
  WriteLook();
}

// Fills the longer list by repeating the first forty portraits: slot 85 takes portrait 5. Slots
// whose source does not exist stay empty. Running it a second time gives the same list, because
// the first forty keep their places.
void OpponentManager::ExpandOpponentSprites() {
  std::vector<std::string> expanded(static_cast<size_t>(kExpandedPortraits));
  for (size_t i = 0; i < expanded.size(); ++i) {
    const size_t source = i % static_cast<size_t>(kPortraitsPerTier);
    if (source < OpponentSprite.size()) expanded[i] = OpponentSprite[source];
  }
  OpponentSprite = std::move(expanded);
}

void OpponentManager::SwitchOpponentWeapon(int value) {
  OpponentWeapon.frame = value;
  OpponentShield.frame = value;
  WriteLook();
}

// Scales the entry's roster numbers, not the current ones, so calling it twice does not multiply
// twice. At rank 1 the factor is 30: a power of 5 becomes 150 and 200 hit points become 6000. An
// unknown rank is logged and fought at factor 1, and the hit points are refilled either way.
void OpponentManager::OpponentRankChange(int difficulty) {
  double factor = 1;
  if (difficulty >= 0 && static_cast<size_t>(difficulty) < kRankFactors.size()) {
    factor = kRankFactors[static_cast<size_t>(difficulty)];
  } else {
    engine::Log::Warning("[OPPONENT] Unknown challenge rank {}, fought at rank 0", difficulty);
  }
  const OpponentData* roster = OpponentData::instance;
  if (roster == nullptr) return;
  const double* power = At(roster->opponentPower, FoughtEntry());
  const double* maxHp = At(roster->opponentMaxHp, FoughtEntry());
  if (power == nullptr || maxHp == nullptr) return;
  opponentPower = factor * *power;
  opponentHp = opponentMaxHp = factor * *maxHp;
  if (UIManager::instance != nullptr) UIManager::instance->OpponentHpSliderUpdate();
}

// The number only picks the looks. OpponentReload takes the power and hit points from FoughtEntry,
// so the fought entry must already be set when this is called.
void OpponentManager::ActivateNextOpponent(int number) {
  OpponentReload(false);
  UpdateOpponentSprite(number, false);
  if (PlayerData::Instance != nullptr) PlayerData::Instance->UpdateAllPlayerDatas();
  UpdateOpponentPanel();
}

void OpponentManager::MenuButtonOnOff() {
  if (menuButton == nullptr) return;
  // Hidden only while the tutorial runs (see UpgradeManager::MenuButtonOnOff).
  menuButton->SetActive(!TutorialManager::TutorialRunning());
}

void OpponentManager::OpponentBloodEffect() {
  if (!GameManager::InChallenge() || OpponentBlood.empty() || BloodSprite.empty()) return;
  // Counted afresh from the spots themselves, so the count is right even after OpponentReload has
  // emptied them.
  _bloodCount = static_cast<int>(
      std::count_if(OpponentBlood.begin(), OpponentBlood.end(), [](int spot) { return spot != kNoBlood; }));
  // With every spot taken, the search below would never end.
  if (static_cast<size_t>(_bloodCount) >= OpponentBlood.size()) return;
  const double r = opponentMaxHp > 0 ? opponentHp / opponentMaxHp : 0;
  // The limits are single-precision values widened to double, which shifts the edges slightly: 10
  // of 100 hit points lies just under 0.1f and still earns 3 extra splashes.
  const int extra = r < static_cast<double>(0.1f)   ? 3
                    : r < static_cast<double>(0.2f) ? 2
                    : r < static_cast<double>(0.3f) ? 1
                                                    : 0;
  // The splashes allowed grow as health falls: at 0.55 the limit is 10 - 5 = 5, at 0.25 it is 1 +
  // 10 - 2 = 9. A call adds at most one, so the blood builds up over several hits, and above about
  // 95 percent none appears.
  if (r >= static_cast<double>(0.95f) || _bloodCount >= extra + (10 - static_cast<int>(r * 10))) return;
  engine::Random& random = engine().random();
  size_t spot = 0;
  // Draws again until it meets an empty spot, so an earlier splash is not replaced.
  do {
    spot = static_cast<size_t>(random.Range(0, static_cast<int>(OpponentBlood.size())));
  } while (OpponentBlood[spot] != kNoBlood);
  OpponentBlood[spot] = random.Range(0, static_cast<int>(BloodSprite.size()));
  ++_bloodCount;
}

// Redraws the ten rows and the stage tabs entirely from the saved entry, the unlocked level and
// currentStage. It changes none of these, so callers must update them first.
void OpponentManager::UpdateOpponentPanel() {
  const OpponentData* roster = OpponentData::instance;
  if (roster == nullptr) return;
  const PlayerData* stats = PlayerData::Instance;
  const double goldBuff = stats != nullptr ? stats->goldBuffSum : 1;
  const double expBuff = stats != nullptr ? stats->expBuffSum : 1;
  const engine::Culture& culture = engine().culture();
  const engine::Color* stageColor = At(roster->OpponentStageColor, currentStage);
  const int unlocked = DataCtrl::ChallengeLv;
  const int current = DataCtrl::CurrentOpponent;

  for (int i = 0; i < kRowsPerStage; ++i) {
    OpponentFrame* row = opponentFrames[static_cast<size_t>(i)];
    if (row == nullptr) continue;
    // Row 3 of stage 2 is entry 23.
    const int e = i + kRowsPerStage * currentStage;
    if (row->BgImage() != nullptr && stageColor != nullptr) row->BgImage()->color = *stageColor;
    if (row->OpponentImage() != nullptr) {
      const std::string* sprite = At(OpponentSprite, e);
      row->OpponentImage()->spriteId = sprite != nullptr ? *sprite : std::string();
    }
    if (row->OpponentNameText() != nullptr) {
      const std::string* name = At(roster->opponentName, e);
      row->OpponentNameText()->text = name != nullptr ? *name : std::string();
    }
    const double* gold = At(roster->opponentGoldReward, e);
    const double* exp = At(roster->opponentExpReward, e);
    if (row->GoldRewardText() != nullptr) {
      row->GoldRewardText()->text = gold != nullptr ? ChangeNumber(*gold * goldBuff, culture) : std::string();
    }
    if (row->ExpRewardText() != nullptr) {
      row->ExpRewardText()->text = exp != nullptr ? ChangeNumber(*exp * expBuff, culture) : std::string();
    }
    const bool selected = e == current;
    if (row->BtnImage() != nullptr) row->BtnImage()->color = selected ? SelectColor : NoneSelectColor;
    if (row->SelectedText() != nullptr)
      row->SelectedText()->text = Localized(selected ? selectedID : selectID);
    // The level works as a count of open entries: at level 12 entries 0 to 11 are open and entry
    // 12 is locked.
    const bool open = e < unlocked;
    if (row->LockFrame() != nullptr) row->LockFrame()->SetActive(!open);
    // The lock frame covers the row's button, so a locked row cannot be pressed.
    if (row->BtnImage() != nullptr) {
      if (auto* button = row->BtnImage()->node().GetComponent<engine::Button>()) button->interactable = open;
    }
  }

  // The three lists may differ in length, so the loop runs to the longest and each list is checked
  // against its own size.
  const size_t tabs = std::max({TapBtnText.size(), TapBtnOpponent.size(), TapBtnImage.size()});
  for (size_t t = 0; t < tabs; ++t) {
    const int tab = static_cast<int>(t);
    if (t < TapBtnText.size() && TapBtnText[t] != nullptr) {
      const std::string* name = At(roster->stageName, tab);
      TapBtnText[t]->text = name != nullptr ? *name : std::string();
    }
    if (t < TapBtnOpponent.size() && TapBtnOpponent[t] != nullptr) {
      // A tab appears once the first entry of its stage is open: level 10 gives 9 / 10 = 0 and
      // shows only tab 0, level 11 gives 1 and adds tab 1.
      TapBtnOpponent[t]->SetActive((unlocked - 1) / kRowsPerStage >= tab);
    }
    if (t < TapBtnImage.size() && TapBtnImage[t] != nullptr) {
      TapBtnImage[t]->spriteId = tab == currentStage ? selectedTab : unselectedTab;
    }
  }
}

// Changes which stage the panel lists, not who is being fought.
void OpponentManager::ChangeStage(int num) {
  const OpponentData* roster = OpponentData::instance;
  if (roster == nullptr) return;
  // Whole stages only: a limit of 60 entries allows stages 0 to 5. Both the entries available and
  // the size of the roster must cover the stage.
  if (num < 0 || num >= roster->availableOpponentLimit / kRowsPerStage ||
      num >= roster->opponentLimit / kRowsPerStage) {
    MessageManager::Show(31);  // "update_soon": the stage is not reachable yet
    return;
  }
  SwitchToOpponent(num);
  halvex::HXAnalytics::NewDesignEvent("OpponentStageChange", static_cast<float>(num));
  // Must be set before the redraw, which works out its rows and the selected tab from it.
  currentStage = num;
  UpdateOpponentPanel();
  if (AudioManager::instance != nullptr) AudioManager::instance->PanelEfx("PanelOnEfx");
}

void OpponentManager::SelectOpponentBtn(int num) {
  if (GoldModeManager::instance != nullptr && GoldModeManager::instance->isGoldMode) {
    MessageManager::Show(32);  // "available_after_gold_carriage"
    return;
  }
  if (num < 0 || num >= kRowsPerStage) {
    engine::Log::Warning("[OPPONENT] No opponent row {}", num);
    return;
  }
  AudioManager* audio = AudioManager::instance;
  const int e = num + kRowsPerStage * currentStage;
  // Going on would reload the opponent and give it back its full hit points, so pressing the
  // current row only plays the refusal sound.
  if (e == DataCtrl::CurrentOpponent) {  // already the one fought
    if (audio != nullptr) audio->PlayEfx("BtnNo01Efx");
    return;
  }
  const OpponentData* roster = OpponentData::instance;
  if (roster == nullptr || e >= roster->opponentLimit) {
    engine::Log::Warning("[OPPONENT] No roster entry {}", e);
    return;
  }
  // Saved before the reload because in training FoughtEntry reads it; in the other order the new
  // looks would come with the old entry's power and hit points.
  DataCtrl::CurrentOpponent = e;
  OpponentReload(false);
  UpdateOpponentSprite(e, false);
  if (PlayerData::Instance != nullptr) PlayerData::Instance->UpdateAllPlayerDatas();
  UpdateOpponentPanel();
  if (BgManager::instance != nullptr) BgManager::instance->BgUpdate();
  if (audio != nullptr) audio->PlayEfx("SelectEfx");
}

// Only shows the tab and swaps the sprites. currentStage is left to the caller, and ChangeStage
// sets it right after.
void OpponentManager::SwitchToOpponent(int pSelectedTab) {
  if (opponentTab != nullptr) opponentTab->SetActive(true);
  if (profileTab != nullptr) profileTab->SetActive(false);
  for (size_t t = 0; t < TapBtnImage.size(); ++t) {
    if (TapBtnImage[t] != nullptr) {
      TapBtnImage[t]->spriteId = static_cast<int>(t) == pSelectedTab ? selectedTab : unselectedTab;
    }
  }
  if (profileTabImg != nullptr) profileTabImg->spriteId = unselectedTab;
}

// Unmarks every stage tab but keeps currentStage, so the panel still knows its stage when the
// player comes back to it.
void OpponentManager::SwitchToProfile() {
  if (profileTab != nullptr) profileTab->SetActive(true);
  if (opponentTab != nullptr) opponentTab->SetActive(false);
  for (engine::Image* image : TapBtnImage) {
    if (image != nullptr) image->spriteId = unselectedTab;
  }
  if (profileTabImg != nullptr) profileTabImg->spriteId = selectedTab;
  if (AudioManager::instance != nullptr) AudioManager::instance->PanelEfx("PanelOnEfx");
}

// Reports the entry through FoughtEntry, so in a duel it names the ladder's opponent and not the
// saved one. The face frame is the one chosen by the latest Update.
void OpponentManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("entry", FoughtEntry());
  inspector.Field("opponentPower", opponentPower);
  inspector.Field("opponentHp", opponentHp);
  inspector.Field("opponentMaxHp", opponentMaxHp);
  inspector.Field("isActionPossible", isActionPossible);
  inspector.Field("attackInterval", _attackInterval);
  inspector.Field("selectedAction", _selectedAction);
  inspector.Field("hitCount", hitCount);
  inspector.Field("faceFrame", OpponentFace.frame);
  inspector.Field("bodyFrame", OpponentBody.frame);
  inspector.Field("weaponFrame", OpponentWeapon.frame);
  inspector.Field("auraShown", AuraFX != nullptr && AuraFX->activeSelf());
  inspector.Field("currentStage", currentStage);
  inspector.Field("bloodCount", _bloodCount);
}

}  // namespace game
