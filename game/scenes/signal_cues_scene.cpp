#include "game/scenes/signal_cues_scene.h"

#include <initializer_list>
#include <string>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "game/combat/image_bouncer.h"
#include "game/combat/opponent_manager.h"
#include "game/rewards/costume_weapon_difference_cue.h"
#include "game/rewards/signal_trigger_manager.h"
#include "game/rewards/signal_trigger_receiver.h"
#include "game/rewards/soft_signal_cue.h"
#include "game/rewards/strong_signal_cue.h"
#include "game/rewards/strong_signal_dialogue_box.h"
#include "game/rewards/unlock_opponent_cue.h"
#include "game/scenes/scene_parts.h"

namespace game {
namespace {

using scene_parts::KeyLabel;
using scene_parts::Picture;

SignalTriggerReceiver& Receiver(engine::Node& node, std::initializer_list<SignalTriggerHolder> rule,
                                bool isUnique) {
  auto& receiver = node.AddComponent<SignalTriggerReceiver>();
  receiver.eventTriggers = rule;
  receiver.isUnique = isUnique;
  return receiver;
}

// A pulsing marker at the corner of a button; hidden until its cue switches it on.
engine::Node& Marker(engine::Node& parent, const std::string& name, float x, float y, float size) {
  engine::Node& marker = parent.AddChild(name);
  marker.localPosition = {x, y, 0};
  engine::Image& dot = Picture(marker, "image", 0, 0, "opponent/unlock_marker", size, size);
  dot.node().AddComponent<ImageBouncer>();
  marker.SetActive(false);
  return marker;
}

// A speech bubble above a button, with one line of advice; hidden until its cue switches it on.
StrongSignalDialogueBox& Bubble(engine::Node& parent, const std::string& name, float x, float y,
                                const char* key) {
  engine::Image& card = Picture(parent, name, x, y, "hud/dialog", 480, 72);
  auto& box = card.node().AddComponent<StrongSignalDialogueBox>();
  box.dialogueText = &KeyLabel(card.node(), "dialogueText", 0, 0, 26, key, scene_parts::kCardInk);
  box.dialogueText->maxWidth = 450;
  card.node().SetActive(false);
  return box;
}

// The player follows a cue by opening the panel its button leads to. The same button also closes that
// panel (or is refused, or gives up a duel): those taps leave the cue as it is. The button's own
// handler runs first, so the panel is already open or shut when the cue hears the click.
void OpeningUses(engine::Node* button, engine::Node* panel, SignalCueBase& cue) {
  if (button == nullptr || panel == nullptr) return;
  engine::Button* press = button->GetComponent<engine::Button>();
  if (press == nullptr) return;
  cue.Listen(press->OnClick().Subscribe([&cue, panel] {
    if (panel->activeSelf()) cue.OnClickBtn();
  }));
}

}  // namespace

void BuildSignalCues(engine::Node& root, engine::Node& canvas) {
  root.AddChild("SignalTriggerManager").AddComponent<SignalTriggerManager>();

  // Power bought up to the threshold while stamina lags: the upgrade button pulses until stamina
  // catches up or the player opens the panel.
  if (engine::Node* upgradeBtn = canvas.Find("BottomBtn1")) {
    engine::Node& node = upgradeBtn->AddChild("UpgradeSignal");
    auto& receiver = Receiver(node,
                              {{EventTriggers::OnPowerUpgradeLevelReached, false, TestOperation::AND},
                               {EventTriggers::OnStaminaUpgradeLevelReached, true, TestOperation::NONE}},
                              true);
    auto& cue = node.AddComponent<SoftSignalCue>();
    cue.receiver = &receiver;
    cue.targetObject = &Marker(node, "UpgradeSignalMarker", 36, 30, 30);
    cue.targetImage = cue.targetObject->Find("image");
    OpeningUses(upgradeBtn, canvas.Find("upgradePanel"), cue);
  }

  // Hit points trained but no challenge won yet: the challenge button says what a win brings.
  if (engine::Node* challengeBtn = canvas.Find("ChallengeBtn")) {
    engine::Node& node = challengeBtn->AddChild("ChallengeSignal");
    auto& receiver = Receiver(node,
                              {{EventTriggers::OnHPUpgradeLevelReached, false, TestOperation::AND},
                               {EventTriggers::OnFirstChallengeWin, true, TestOperation::NONE}},
                              true);
    auto& cue = node.AddComponent<StrongSignalCue>();
    cue.receiver = &receiver;
    cue.dialogueBox = &Bubble(node, "ChallengeSignalBubble", 0, -68, "signal_challenge");
    OpeningUses(challengeBtn, canvas.Find("ChallengePanel"), cue);
  }

  // The first challenge won: the opponent button says a new opponent waits, and its row in the list
  // carries a marker from then on.
  if (engine::Node* opponentBtn = canvas.Find("BottomBtn3")) {
    engine::Node& node = opponentBtn->AddChild("OpponentSignal");
    auto& receiver = Receiver(node, {{EventTriggers::OnFirstChallengeWin, false, TestOperation::NONE}}, true);
    auto& cue = node.AddComponent<StrongSignalCue>();
    cue.receiver = &receiver;
    cue.dialogueBox = &Bubble(node, "OpponentSignalBubble", 0, 270, "signal_new_opponent");
    OpeningUses(opponentBtn, canvas.Find("opponentPanel"), cue);

    engine::Node& rows = opponentBtn->AddChild("OpponentUnlockSignal");
    auto& rowsReceiver =
        Receiver(rows, {{EventTriggers::OnFirstChallengeWin, false, TestOperation::NONE}}, false);
    auto& unlock = rows.AddComponent<UnlockOpponentCue>();
    unlock.receiver = &rowsReceiver;
    if (OpponentManager::instance != nullptr)
      unlock.opponentFrames = OpponentManager::instance->opponentFrames;
  }

  // One gacha level far behind the other: the gacha button pulses, and inside the panel the lagging
  // box's row, until the player draws from it.
  engine::Node* gachaBtn = canvas.Find("BottomBtn4");
  engine::Node* weaponRow = canvas.Find("weaponGachaRow");
  engine::Node* costumeRow = canvas.Find("costumeGachaRow");
  if (gachaBtn != nullptr && weaponRow != nullptr && costumeRow != nullptr) {
    // The boxes follow the gacha button's cue, not a rule of their own.
    auto box = [](engine::Node& row, const char* name) -> SoftSignalCue& {
      engine::Node& node = row.AddChild(name);
      auto& cue = node.AddComponent<SoftSignalCue>();
      cue.receiver = &Receiver(node, {}, false);
      cue.targetObject = &Marker(node, std::string(name) + "Marker", -300, 110, 40);
      cue.targetImage = cue.targetObject->Find("image");
      return cue;
    };
    SoftSignalCue& weaponBox = box(*weaponRow, "weaponBoxSignal");
    SoftSignalCue& armorBox = box(*costumeRow, "armorBoxSignal");

    engine::Node& node = gachaBtn->AddChild("GachaSignal");
    auto& receiver =
        Receiver(node, {{EventTriggers::OnCostumeWeaponLevelReached, false, TestOperation::NONE}}, true);
    auto& cue = node.AddComponent<CostumeWeaponDifferenceCue>();
    cue.receiver = &receiver;
    cue.targetObject = &Marker(node, "GachaSignalRipple", 36, 30, 30);  // its first child: the ripple
    cue.weaponBoxSignalCue = &weaponBox;
    cue.armorBoxSignalCue = &armorBox;
    OpeningUses(gachaBtn, canvas.Find("gachaPanel"), cue);
    for (auto [row, isWeapon] : {std::pair{weaponRow, true}, std::pair{costumeRow, false}}) {
      const std::string prefix = isWeapon ? "weapon" : "costume";
      for (const char* pack : {"GachaBtnRv", "GachaBtn1", "GachaBtn11", "GachaBtn55"}) {
        engine::Node* draw = row->Find(prefix + pack);
        engine::Button* press = draw != nullptr ? draw->GetComponent<engine::Button>() : nullptr;
        if (press != nullptr) {
          cue.Listen(
              press->OnClick().Subscribe([&cue, weapon = isWeapon] { cue.DisableInPanelSignal(weapon); }));
        }
      }
    }
  }
}

}  // namespace game
