#include "sim/simulation.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "driver/driver.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "game/ads/ads_buff_manager.h"
#include "game/combat/challenge_manager.h"
#include "game/combat/gold_mode_manager.h"
#include "game/combat/opponent_manager.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_manager.h"
#include "game/core/timer_manager.h"
#include "game/progression/gacha_button.h"
#include "game/progression/gacha_manager.h"
#include "game/progression/item_manager.h"
#include "game/progression/upgrade_manager.h"
#include "game/rewards/daily_reward_manager.h"

namespace sim {
namespace {

using game::DataCtrl;

constexpr int kEconomyFrames = 30;    // a purchase round twice a second at 60 steps/s
constexpr int kParryHoldFrames = 18;  // the parry is held about a third of a second
constexpr int kGemUpgradeRow = 5;     // the super-critical power row costs gems
constexpr int kMaxBuysPerRound = 200;
// A duel lost at a rung is tried again once the power has grown this much.
constexpr double kRetryPowerGrowth = 1.5;

std::array<int, kUpgradeRows> UpgradeLevels() {
  return {DataCtrl::PlayerPowerLv.Get(),
          DataCtrl::PlayerCriticalPowerLv.Get(),
          DataCtrl::PlayerCriticalProbabilityLv.Get(),
          DataCtrl::PlayerMaxHpLv.Get(),
          DataCtrl::PlayerMaxStaminaLv.Get(),
          DataCtrl::PlayerSuperCriticalPowerLv.Get(),
          DataCtrl::PlayerSuperCriticalProbabilityLv.Get()};
}

// Every item drawn from the three boxes, for gems or after a video.
int ItemsDrawn() {
  return DataCtrl::WeaponGachaSum + DataCtrl::CostumeGachaSum + DataCtrl::RelicGachaSum;
}

}  // namespace

std::unique_ptr<Simulation> Simulation::Create(const SimConfig& config, std::string& error) {
  if (engine::Engine::Current() != nullptr) {
    error = "another game runs in this process: a simulation needs the game to itself";
    return nullptr;
  }
  std::unique_ptr<Simulation> simulation(new Simulation(config));
  game::DriverOptions options;
  options.seed = config.seed;
  options.fps = config.fps;
  // The first-play tutorial holds the menus back until a scripted lesson is played; the policies play
  // the game after it, unless the run asks for the tutorial itself.
  options.remoteOverrides.emplace_back("InputTutorial", "0");
  options.remoteOverrides.insert(options.remoteOverrides.end(), config.remoteOverrides.begin(),
                                 config.remoteOverrides.end());
  options.now = config.startTime;
  options.tzOffsetMinutes = 0;
  options.culture = "en-US";
  options.deviceLanguage = "English";
  options.startInGame = true;
  options.memoryStore = true;
  options.balancing = config.balancing;
  simulation->driver_ = game::Driver::Create(options, error);
  if (!simulation->driver_) return nullptr;
  return simulation;
}

Simulation::Simulation(const SimConfig& config) : config_(config) {}
Simulation::~Simulation() = default;

void Simulation::Command(const std::string& line) {
  driver_->Execute(line, sink_);
  // The answers are not read: keep the buffer from growing over hours of play.
  sink_.str({});
}

void Simulation::Run(const std::function<void(double)>& progress) {
  if (!driver_) return;  // played already
  const int64_t total = std::llround(config_.hours * 3600.0 * config_.fps);
  const int64_t sampleEvery = std::max<int64_t>(1, std::llround(config_.sampleSeconds * config_.fps));
  const int64_t progressEvery = std::max<int64_t>(1, total / 100);
  rungTimes_ = {0.0};
  if (engine::Node* node = driver_->app().engine().Find("attackBtn"))
    attack_ = node->GetComponent<engine::Button>();
  lastGold_ = DataCtrl::Gold;
  samples_.push_back(Sample());
  AutoTouch();
  int64_t nextRound = kEconomyFrames, nextSample = sampleEvery, nextProgress = progressEvery;
  while (frames_ < total) {
    Frame();
    if (frames_ >= nextRound) {
      nextRound += kEconomyFrames;
      Observe();
      Economy();
      lastGold_ = DataCtrl::Gold;
      CheckCover();
    }
    if (frames_ >= nextSample) {
      nextSample += sampleEvery;
      samples_.push_back(Sample());
    }
    if (progress && frames_ >= nextProgress && frames_ < total) {
      nextProgress += progressEvery;
      progress(static_cast<double>(frames_) / static_cast<double>(total));
    }
  }
  if (samples_.back().seconds < static_cast<double>(frames_) / config_.fps) samples_.push_back(Sample());
  if (progress) progress(1.0);
  // The game ends with the run: the engine of this process is the first one made, so a second
  // simulation (--compare) can only start once this one's game is gone.
  driver_.reset();
}

void Simulation::Frame() {
  const bool taps = config_.policy != SimPolicy::Idle;
  tapCredit_ += taps ? config_.tapsPerSecond / config_.fps : 0.0;
  if (config_.policy == SimPolicy::Parrier) {
    const game::OpponentManager* opponent = game::OpponentManager::instance;
    const bool windUp = opponent != nullptr && opponent->exclamationMark != nullptr &&
                        opponent->exclamationMark->activeInHierarchy();
    if (parryHold_ > 0) {
      if (--parryHold_ == 0) {
        Command("release parryBtn");
        ++frames_;
        return;
      }
    } else if (windUp && !windUpSeen_ && !fightCovered_) {
      windUpSeen_ = true;
      parryHold_ = kParryHoldFrames;
      ++counts_.parries;
      Command("press parryBtn");
      ++frames_;
      return;
    }
    if (!windUp) windUpSeen_ = false;
  }
  if (tapCredit_ >= 1.0 && parryHold_ == 0 && !fightCovered_ && attack_ != nullptr) {
    tapCredit_ -= 1.0;
    ++counts_.taps;
    // The hit test is asked twice a second (CheckCover); between, the tap goes to the button it found.
    engine::Button* attack = attack_;
    driver_->app().engine().QueueInput([attack] { attack->Tap(); });
  }
  driver_->Advance(1);
  ++frames_;
}

void Simulation::CheckCover() {
  // A pop-up after a duel or a message may lie over the fight: a player closes it before tapping on.
  if (config_.policy == SimPolicy::Idle || parryHold_ > 0) return;
  fightCovered_ = !driver_->Execute("tap attackBtn", sink_);
  sink_.str({});
  ++frames_;
  if (!fightCovered_) {
    ++counts_.taps;
    return;
  }
  Command("key back");
  ++frames_;
}

void Simulation::Observe() {
  const double gold = DataCtrl::Gold;
  if (gold > lastGold_) goldEarned_ += gold - lastGold_;
  lastGold_ = gold;
  const bool fever = DataCtrl::IsFever;
  if (fever && !feverWas_) ++counts_.fevers;
  feverWas_ = fever;
  const bool goldMode =
      game::GoldModeManager::instance != nullptr && game::GoldModeManager::instance->isGoldMode;
  if (goldMode && !goldModeWas_) ++counts_.goldModes;
  goldModeWas_ = goldMode;
  const int rung = DataCtrl::ChallengeLv;
  const double now = static_cast<double>(frames_) / config_.fps;
  while (static_cast<int>(rungTimes_.size()) < rung) rungTimes_.push_back(now);
  if (level100_ < 0 && DataCtrl::PlayerLvl >= 100) level100_ = now;
  // A fight that lands nothing while the policy taps in training: the game no longer moves on.
  const double kills = DataCtrl::DestroyedOpponentSum;
  const bool training = !game::ChallengeManager::InDuel() && !goldMode;
  if (kills != lastKills_ || gold != goldAtLastKill_ || !training || config_.policy == SimPolicy::Idle) {
    lastKills_ = kills;
    goldAtLastKill_ = gold;
    quietSince_ = now;
  } else if (frozenAt_ < 0 && now - quietSince_ >= kFrozenSeconds) {
    frozenAt_ = quietSince_;
    const game::OpponentManager* opponent = game::OpponentManager::instance;
    frozenState_ = opponent != nullptr
                       ? fmt::format("opponent hp {:.4g} of {:.4g}, entry {}", opponent->opponentHp,
                                     opponent->opponentMaxHp, opponent->FoughtEntry())
                       : std::string("no opponent");
  }
}

void Simulation::Economy() {
  Challenge();
  if (game::ChallengeManager::InDuel()) return;  // nothing else is open during a duel
  AutoTouch();
  DailyClaim();
  // The carriage, once its gauge is full: a player taps it at once for its gold.
  if (const game::GoldModeManager* goldMode = game::GoldModeManager::instance;
      goldMode != nullptr && !goldMode->isGoldMode && DataCtrl::GoldModeCount >= goldMode->goldModMaxCount) {
    Command("tap GoldModeBtn");
    ++frames_;
  }
  Gacha();
  Combine();
  BuyUpgrades();
}

void Simulation::AutoTouch() {
  // Auto-touch is on at every start: the idle player lets it fight; a tapper or a parrier plays by hand
  // and switches it off with the in-fight button, as a player would (again if anything turned it on).
  const game::AdsBuffManager* buffs = game::AdsBuffManager::Instance;
  if (buffs == nullptr || game::ChallengeManager::InDuel()) return;
  if (buffs->AutoTouchSwitch() == (config_.policy == SimPolicy::Idle)) return;
  Command("tap autoTouchBtn");
  ++frames_;
}

void Simulation::BuyUpgrades() {
  game::UpgradeManager* upgrades = game::UpgradeManager::instance;
  if (upgrades == nullptr) return;
  for (int bought = 0; bought < kMaxBuysPerRound; ++bought) {
    const auto& costs = upgrades->upgradeCost();
    const auto levels = UpgradeLevels();
    const double gold = DataCtrl::Gold;
    int choice = -1;
    for (int row = 0; row < kUpgradeRows; ++row) {
      if (row == kGemUpgradeRow) continue;
      if ((row == 2 && DataCtrl::PlayerCriticalProbability >= game::GachaManager::kCertain) ||
          (row == 6 && DataCtrl::PlayerSuperCriticalProbability >= game::GachaManager::kCertain))
        continue;
      const double cost = costs[static_cast<size_t>(row)];
      if (!(cost <= gold)) continue;
      if (choice < 0) {
        choice = row;
        continue;
      }
      const size_t c = static_cast<size_t>(choice), r = static_cast<size_t>(row);
      const bool better = config_.buying == BuyStrategy::Cheapest
                              ? cost < costs[c]
                              : levels[r] < levels[c] || (levels[r] == levels[c] && cost < costs[c]);
      if (better) choice = row;
    }
    // The balanced player also spends gems on the gem row once a pack of draws is kept back for.
    if (choice < 0 && config_.buying == BuyStrategy::Balanced &&
        DataCtrl::Gem >=
            upgrades->SuperCriticalGemCost() + game::GachaButton::Price(game::GachaType::Weapon, 11))
      choice = kGemUpgradeRow;
    if (choice < 0) return;
    upgrades->UpgradeBtn(choice);
    if (UpgradeLevels() == levels) return;  // refused: the game knows a reason the policy does not
  }
}

void Simulation::Challenge() {
  game::ChallengeManager* ladder = game::ChallengeManager::instance;
  if (ladder == nullptr) return;
  if (game::ChallengeManager::InDuel()) {
    if (ladder->isResultOn && !duelAnswered_) {
      const bool won = ladder->isSuccess;
      // The result pop-up's own button: claim a win, continue after a loss.
      if (!driver_->Execute(won ? "tap claimBtn" : "tap continueBtn", sink_)) {
        sink_.str({});
        return;  // not on screen yet: the next round taps it
      }
      sink_.str({});
      ++frames_;
      duelAnswered_ = true;
      if (won) {
        ++counts_.challengeWins;
        if (firstWin_ < 0) firstWin_ = static_cast<double>(frames_) / config_.fps;
        powerAtLoss_ = 0;
        lossesAtRung_ = 0;
      } else {
        ++counts_.challengeLosses;
        ++lossesAtRung_;
        powerAtLoss_ = DataCtrl::PlayerPower;
      }
    }
    return;
  }
  duelAnswered_ = false;
  if (DataCtrl::ChallengeCoolTimeRemain > 0) return;
  if (game::GoldModeManager::instance != nullptr && game::GoldModeManager::instance->isGoldMode) return;
  // Strong enough: never lost at this rung, or grown well past the power that lost.
  if (lossesAtRung_ > 0 && DataCtrl::PlayerPower < powerAtLoss_ * kRetryPowerGrowth) return;
  if (!ladder->IsPanelOpen()) {
    Command("tap ChallengeBtn");
    ++frames_;
  }
  if (!ladder->IsPanelOpen()) return;
  // The highest rung open to the player, as the panel's arrow steps to it.
  while (ladder->currentChallengeOpponent < DataCtrl::ChallengeLv) {
    const int before = ladder->currentChallengeOpponent;
    ladder->ChangeChallengeOpponent(1);
    if (ladder->currentChallengeOpponent == before) break;
  }
  Command("tap FightBtn");
  ++frames_;
}

void Simulation::Gacha() {
  game::GachaManager* gacha = game::GachaManager::Instance;
  if (gacha == nullptr) return;
  // Results still on screen from the last round: a player closes them before buying again.
  if (gacha->PurchaseLocked()) gacha->CloseGachaResultPanel();
  if (gacha->PurchaseLocked()) return;
  // The largest pack the gems allow, weapons and costumes in turn; relics once both boxes are fed.
  static constexpr int kPacks[] = {55, 11, 1};
  for (int pack : kPacks) {
    const game::GachaType type = gachaPurchases_ % 3 == 2   ? game::GachaType::Relic
                                 : gachaPurchases_ % 2 == 0 ? game::GachaType::Weapon
                                                            : game::GachaType::Costume;
    const int cost = game::GachaButton::Price(type, pack);
    if (DataCtrl::Gem < cost) continue;
    const int before = ItemsDrawn();
    gacha->OnGachaButtonClicked(type, pack, false, cost);
    if (ItemsDrawn() != before) ++gachaPurchases_;
    gacha->CloseGachaResultPanel();
    return;
  }
}

void Simulation::Combine() {
  game::ItemManager* items = game::ItemManager::Instance;
  if (items == nullptr) return;
  using Result = game::ItemManager::CombineResult;
  for (int rank = 0; rank < items->WeaponMaxId(); ++rank) {
    while (items->CombineWeapon(rank) == Result::Combined) ++counts_.combines;
  }
  for (int rank = 0; rank < items->CostumeMaxId(); ++rank) {
    while (items->CombineCostume(rank) == Result::Combined) ++counts_.combines;
  }
  // The best rank owned goes on.
  for (int rank = items->WeaponMaxId(); rank > items->CurrentWeapon().ID(); --rank) {
    if (items->GetWeaponSettingByID(rank).Sum() > 0) {
      items->EquipWeapon(rank);
      break;
    }
  }
  for (int rank = items->CostumeMaxId(); rank > items->CurrentCostume().ID(); --rank) {
    if (items->GetCostumeSettingByID(rank).Sum() > 0) {
      items->EquipCostume(rank);
      break;
    }
  }
}

void Simulation::DailyClaim() {
  game::DailyRewardManager* daily = game::DailyRewardManager::instance;
  const game::TimerManager* timer = game::TimerManager::Instance;
  if (daily == nullptr || timer == nullptr || !timer->HasInitialized() || DataCtrl::RewardReceived) return;
  if (!daily->PanelOpen()) daily->DailyRewardPanelOnOff();
  if (!daily->PanelOpen()) return;
  const int gems = DataCtrl::Gem;
  daily->GetRewardBtn();
  if (DataCtrl::Gem > gems) ++counts_.dailyClaims;
}

SimSample Simulation::Sample() const {
  SimSample s = counts_;
  s.seconds = static_cast<double>(frames_) / config_.fps;
  s.gold = DataCtrl::Gold;
  s.goldEarned = goldEarned_;
  s.gems = DataCtrl::Gem;
  s.level = DataCtrl::PlayerLvl;
  s.power = DataCtrl::PlayerPower;
  s.hp = DataCtrl::PlayerCurrentHp;
  s.maxHp = DataCtrl::PlayerMaxHp;
  s.opponent = DataCtrl::CurrentOpponent;
  s.rung = DataCtrl::ChallengeLv;
  s.kills = DataCtrl::DestroyedOpponentSum;
  s.gachaDraws = ItemsDrawn();
  s.upgradeLevels = UpgradeLevels();
  if (game::ItemManager* items = game::ItemManager::Instance) {
    s.weaponRank = items->CurrentWeapon().ID();
    s.costumeRank = items->CurrentCostume().ID();
  }
  return s;
}

}  // namespace sim
