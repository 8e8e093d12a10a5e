#pragma once
// The fighter on the right: which roster entry it is, its power and hit points, its behaviour (a timed
// routine of decisions with a visible wind-up before each attack), its blows against the player (hit,
// block, parry, dodge), its death and respawn in training, and its looks. It also drives the
// opponent-selection panel, where the player picks a training opponent among the unlocked entries.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/color.h"
#include "game/combat/opponent_decision.h"
#include "game/combat/roster_looks.h"

namespace engine {
class Animator;
class FighterLook;
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class AnimEventManager;
class OpponentFrame;

class OpponentManager : public engine::Behaviour {
 public:
  static inline OpponentManager* instance = nullptr;
  static constexpr float kHitFaceSeconds = 0.3f;
  static constexpr double kWindUpHoldSeconds = 0.5;
  static constexpr int kRowsPerStage = 10;
  // The new layout's portraits: the first 40 repeated once per tier of the roster.
  static constexpr int kPortraitsPerTier = roster_looks::kPortraitsPerTier, kExpandedPortraits = 160;
  // In the new layout the entries from 40 on are the darker tiers, ten entries each.
  static constexpr int kFirstTierEntry = roster_looks::kFirstTierEntry;
  static constexpr float kTierIdleSpeed = 2.2f;

  // One animated sprite mesh of the fighter: the frame it shows and its tint, drawn by the desktop shell.
  struct SpriteMesh {
    int frame = 0;
    engine::Color color = engine::Color::White();
  };
  // A spot on the fighter where a blood splash may show: the splash's index in BloodSprite, or -1.
  static constexpr int kNoBlood = -1;

  OpponentManager();
  ~OpponentManager() override;

  // Localization keys of the rows' button text.
  std::string selectID = "select", selectedID = "selected";

  // Panel references.
  engine::Node* profileTab = nullptr;
  engine::Node* opponentTab = nullptr;
  engine::Node* menuButton = nullptr;
  std::vector<engine::Text*> TapBtnText;
  std::vector<engine::Node*> TapBtnOpponent;
  std::vector<engine::Image*> TapBtnImage;
  engine::Image* profileTabImg = nullptr;
  std::vector<std::string> OpponentSprite;  // portrait sprite ids, one per roster entry
  std::array<OpponentFrame*, kRowsPerStage> opponentFrames{};
  std::string selectedTab, unselectedTab;  // tab sprite ids
  engine::Color SelectColor, NoneSelectColor;

  // Fighter references and looks.
  engine::Animator* OpponentAnim = nullptr;
  SpriteMesh OpponentFace, OpponentBody, OpponentHead, OpponentHair, OpponentHelmet, OpponentRarm,
      OpponentLarm, OpponentRleg, OpponentLleg, OpponentRfoot, OpponentLfoot, OpponentWeapon, OpponentShield;
  std::vector<int> OpponentBlood;        // one entry per spot, kNoBlood when empty
  std::vector<std::string> BloodSprite;  // the splash sprites, the same the player's blood uses
  SpriteMesh OpponentRHandColor, OpponentLHandColor;
  engine::Node* AuraFX = nullptr;
  engine::Color auraStartColor = engine::Color::White();  // the aura particles' start colour
  engine::Color EvilAuraColor, DemonicAuraColor, CursedAuraColor, InfernalAuraColor;
  // The body's look the painter draws: written from the meshes and the aura whenever they change.
  engine::FighterLook* look = nullptr;

  engine::Animator* PlayerAnim = nullptr;
  AnimEventManager* OpponentAnimEventManager = nullptr;
  AnimEventManager* PlayerAnimEventManager = nullptr;
  engine::Node* exclamationMark = nullptr;
  engine::Image* blockBtnBackground = nullptr;
  engine::Color blockBtnWindUpColor = engine::Color::White();  // the parry button's tint during a wind-up

  float hitValue = 0;
  double opponentPower = 0, opponentHp = 0, opponentMaxHp = 0;
  int currentStage = 0;
  int hitCount = 0;
  bool isActionPossible = true;
  int _attackKind = 1;
  float _attackInterval = 0;
  double _damage = 0;
  int _bloodCount = 0;
  int _actionKind = 0;
  int _selectedAction = 0;

  // The animator speed of this frame, read by the desktop shell.
  float animationSpeed = 1;

  void Start() override;
  void Update(float dt) override;
  void Inspect(engine::Inspector& inspector) const override;

  // The fought roster entry: the saved current opponent in training.
  int FoughtEntry() const;

  void OpponentReload(bool fromCheat);
  void AttackFun();
  void OpponentCounterAttack();
  void OpponentDefenseAttack();
  void WinFun();
  void OnOpponentDie();
  void OpponentBloodEffect();
  void SetIdleOnly(bool idleOnly);

  // Dressing: the body-part frames and colours of roster entry `currentOpponent`.
  void UpdateOpponentSprite(int currentOpponent, bool fromCheat);
  void ExpandOpponentSprites();
  void SwitchOpponentWeapon(int value);
  void OpponentRankChange(int difficulty);
  void ActivateNextOpponent(int number);
  void MenuButtonOnOff();

  // The selection panel.
  void UpdateOpponentPanel();
  void ChangeStage(int num);
  void SelectOpponentBtn(int num);
  void SwitchToOpponent(int pSelectedTab);
  void SwitchToProfile();

 private:
  engine::Routine ActionRoutine();
  engine::Routine LaunchAttackWithWindUp();
  void OpponentAi();
  const OpponentBalancedData* Balanced() const;
  bool NewLayout() const;
  // The aura of the new layout's tiers: shown from entry 40 on in its tier's colour, hidden below.
  void UpdateAura(int entry);
  // Every sprite mesh under the animator.
  std::array<SpriteMesh*, 15> AllSpriteMeshes();
  void WriteLook();
};

}  // namespace game
