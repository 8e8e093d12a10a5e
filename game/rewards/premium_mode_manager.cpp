#include "game/rewards/premium_mode_manager.h"

#include <utility>

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "game/core/day_authority.h"
#include "game/core/events_manager.h"
#include "game/core/game_config.h"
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
  // From here on every trusted day is heard, the one already known at once; without a trusted time yet
  // (offline) the bonus waits for it and is paid when it comes.
  if (std::exchange(checking_, true) || DayAuthority::Instance == nullptr) return;
  Listen(DayAuthority::Instance->OnDayTurned([this](engine::DateTime) { PayIfDue(); }));
}

void PremiumModeManager::PayIfDue() {
  DayAuthority* days = DayAuthority::Instance;
  if (days == nullptr || !days->IsDue(DailyPayout::PremiumBonus)) return;
  days->MarkPaid(DailyPayout::PremiumBonus);
  int gems = GameConfig::Instance != nullptr ? GameConfig::Instance->premiumDailyGems : kDefaultGems;
  // A bad remote value must never take gems, nor pay nothing.
  if (gems <= 0) gems = kDefaultGems;
  paidGems_ += gems;
  EventsManager::GemValueChanged(gems, "premium_daily_gems");
  // Gems that arrive on their own are named, so the player knows what paid them.
  MessageManager::ShowGemsObtained(gems);
  if (ObjectPoolingManager::instance != nullptr)
    ObjectPoolingManager::instance->GemSpawn(kGemEffects, {0, 0, 0});
}

void PremiumModeManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("checking", checking_);
  inspector.Field("paidGems", paidGems_);
}

}  // namespace game
