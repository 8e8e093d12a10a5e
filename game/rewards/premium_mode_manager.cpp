#include "game/rewards/premium_mode_manager.h"

#include <utility>

#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "game/core/data_ctrl.h"
#include "game/core/events_manager.h"
#include "game/core/game_config.h"
#include "game/core/game_manager.h"
#include "game/effects/object_pooling_manager.h"
#include "game/presentation/message_manager.h"

namespace game {

PremiumModeManager::PremiumModeManager() {
  instance = this;
}

PremiumModeManager::~PremiumModeManager() {
  if (instance == this) instance = nullptr;
}

void PremiumModeManager::Start() {
  lastPlayedAtLaunch_ = DataCtrl::LastPlayedDate;
  GameConfig* config = GameConfig::Instance;
  if (config == nullptr || config->isInit) {
    Init();
    return;
  }
  Listen(config->OnConfigLoaded.Subscribe([this] { Init(); }));
}

void PremiumModeManager::Init() {
  if (std::exchange(initialized_, true)) return;
  Invoke("CheckDailyGems", kCheckDelaySeconds, [this] { CheckDailyGems(); });
}

void PremiumModeManager::CheckDailyGems() {
  if (std::exchange(checked_, true)) return;
  const engine::Device* device = engine().device();
  if (device == nullptr) return;
  // A new day is a later date: the same day of another month is a new day too, and a clock set back
  // to before the last play pays nothing.
  if (device->Now().Date() <= lastPlayedAtLaunch_.Date()) return;
  int gems = GameConfig::Instance != nullptr ? GameConfig::Instance->premiumDailyGems : kDefaultGems;
  // A bad remote value must never take gems, nor pay nothing.
  if (gems <= 0) gems = kDefaultGems;
  paidGems_ = gems;
  EventsManager::GemValueChanged(gems, "premium_daily_gems");
  // Gems that arrive on their own are named, so the player knows what paid them.
  MessageManager::ShowGemsObtained(gems);
  if (ObjectPoolingManager::instance != nullptr)
    ObjectPoolingManager::instance->GemSpawn(kGemEffects, {0, 0, 0});
  // The day is recorded now that it is paid, so a start that changes no focus does not pay it again.
  if (GameManager::instance != nullptr) GameManager::instance->SetLastPlayedDate();
}

void PremiumModeManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("lastPlayedAtLaunch", lastPlayedAtLaunch_.ToInvariantString());
  inspector.Field("checked", checked_);
  inspector.Field("paidGems", paidGems_);
}

}  // namespace game
