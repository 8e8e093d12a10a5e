#include "game/effects/reward_spawn_move.h"

#include <string>

#include "engine/loop/engine.h"
#include "engine/physics/body2d.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "game/combat/arena_unit.h"
#include "game/combat/gold_mode_manager.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_manager.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/big_number.h"
#include "game/presentation/ui_manager.h"

namespace game {
namespace {

// The HUD's plus-amount pop-up: "+amount", enlarged, cleared a second after the last one.
void ShowPlus(engine::Text* text, double amount) {
  if (text == nullptr) return;
  const std::string number = ChangeNumber(amount, engine::Engine::Current()->culture());
  // Builds the text inside the label's own string: for "12.3K" it is resized to 6, the sign takes
  // index 0 and the number replaces the other five characters.
  text->text.resize(1 + number.size());
  text->text[0] = '+';
  text->text.replace(1, number.size(), number);
  text->node().localScale = {1.5f, 1.5f, 1};
}

}  // namespace

void RewardSpawnMove::Awake() {
  const UIManager* hud = UIManager::instance;
  if (hud != nullptr && kind >= 0 && static_cast<size_t>(kind) < hud->DestiPos.size() &&
      hud->DestiPos[static_cast<size_t>(kind)] != nullptr) {
    DestiPos = hud->DestiPos[static_cast<size_t>(kind)]->WorldPosition();
  }
}

void RewardSpawnMove::OnEnable() {
  engine::Random& random = engine().random();
  xPos = random.Range(-2.0f, 2.0f);
  yPos = random.Range(-2.0f, 2.0f);
  speed = 0;
  if (rb != nullptr) {
    // Clears what velocity the body has left, so the new impulse alone sets the scatter.
    rb->velocity = {};
    rb->AddImpulse(engine::Vec2{-xPos, yPos} * kArenaUnit);
  }
  const PlayerData* stats = PlayerData::Instance;
  if (stats == nullptr) return;
  if (GoldModeManager::instance != nullptr && GoldModeManager::instance->isGoldMode) {
    goldRewardSum = stats->goldModeRewardSum;
    // A carriage coin shows the sum of all fifty: at 20 a coin it reads 1000, a single coin 20.
    displayedGoldReward = goldModeRewardKind == 0 ? goldRewardSum : goldRewardSum * 50;
  } else {
    // Ten coins share a victory's gold, yet each shows the whole, because ShowPlus replaces the
    // text instead of adding to it: 250 gives 25 a coin and 250 on the HUD.
    goldRewardSum = static_cast<float>(stats->goldRewardSum * 0.1);
    displayedGoldReward = goldRewardSum * 10;
  }
}

void RewardSpawnMove::Update(float dt) {
  speed += kind == kGem ? 0.5f : 2.0f;
  // Straight at the counter, never past it; the body's scatter bends the path while it is slow.
  engine::Node& self = node();
  const engine::Vec3 position = self.WorldPosition();
  const engine::Vec3 gap = DestiPos - position;
  const float distance = gap.Magnitude();
  const float step = speed * kArenaUnit * dt;
  // Taking the target itself once the step covers the gap also keeps a zero distance out of the
  // division.
  const engine::Vec3 next = distance <= step ? DestiPos : position + gap * (step / distance);
  self.SetWorldPosition(next);

  const engine::Vec3 left = DestiPos - next;
  // Compares squares, which spares a root: the limit of 1E-10 means within 0.00001 on the straight
  // line.
  if (static_cast<double>(left.x) * left.x + static_cast<double>(left.y) * left.y +
          static_cast<double>(left.z) * left.z <
      kArrivalSquaredDistance) {
    speed = 0;
    Deliver();
    self.SetActive(false);
  }
}

namespace {
// The victory's EXP joins what the bar moves towards; what passes the level's need carries over.
void CreditExp(PlayerData& stats) {
  stats.destiExp += stats.expRewardSum;
  const int level = DataCtrl::PlayerLvl;
  const GameManager* manager = GameManager::instance;
  if (manager != nullptr && level >= 0 && static_cast<size_t>(level) < manager->lvExp.size() &&
      stats.destiExp >= manager->lvExp[static_cast<size_t>(level)]) {
    stats.destiExp02 = stats.destiExp - manager->lvExp[static_cast<size_t>(level)];
  }
}
}  // namespace

void RewardSpawnMove::OnApplicationQuit() {
  if (kind != kExp || !node().activeInHierarchy()) return;
  PlayerData* stats = PlayerData::Instance;
  if (stats == nullptr) return;
  CreditExp(*stats);
  node().SetActive(false);
  // The player stats may have heard the quit before this orb: they save again.
  stats->SettleExp();
}

void RewardSpawnMove::Deliver() {
  AudioManager* audio = AudioManager::instance;
  UIManager* hud = UIManager::instance;
  if (kind == kGem) {
    if (audio != nullptr) audio->ExpGemRewardEfx("GemRattlingEfx");
  } else if (kind == kGold) {
    // The gold was credited when it was won; the coin only shows it.
    if (hud != nullptr) {
      ShowPlus(hud->GoldAddAmountText, displayedGoldReward);
      hud->GoldUIOff();
    }
    if (audio != nullptr) audio->PlayRewardEfx("Coin01Efx");
  } else {
    // The victory's EXP counts from the moment the orb reaches the bar.
    if (PlayerData* stats = PlayerData::Instance) {
      CreditExp(*stats);
      if (hud != nullptr) {
        ShowPlus(hud->ExpAddAmountText, stats->expRewardSum);
        hud->ExpUIOff();
      }
    }
    if (audio != nullptr) audio->ExpGemRewardEfx("ExpEfx");
  }
}

}  // namespace game
