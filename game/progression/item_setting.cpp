/*
 * Turns a rank and its number of copies into a multiplier, and moves those counts in and out of
 * the save store. Reading and writing both join a kind's prefix with the rank name to form the
 * key, so they meet at the same entry. Nothing is cached here: the store and the balancing switch
 * are consulted on each call.
 */
#include "game/progression/item_setting.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/store/pref_store.h"
#include "game/combat/balancing_config.h"
#include "game/core/game_config.h"
#include "game/core/saved_value.h"

namespace game {
namespace {

// "costumeSumGG" at the longest. Built in place: the player stats read the equipped item's count on
// every recomputation.
class SumKey {
 public:
  // Both parts are cut to the space left in the buffer, so an overlong prefix cannot write past
  // it. The text has no terminating zero and is used through view(), which points into this
  // object.
  SumKey(std::string_view prefix, std::string_view rankName) {
    size_ = std::min(prefix.size(), sizeof buffer_);
    std::copy_n(prefix.data(), size_, buffer_);
    const size_t name = std::min(rankName.size(), sizeof buffer_ - size_);
    std::copy_n(rankName.data(), name, buffer_ + size_);
    size_ += name;
  }
  std::string_view view() const { return {buffer_, size_}; }

 private:
  char buffer_[32];
  size_t size_;
};

}  // namespace

int ItemSetting::Sum() const {
  engine::Log::Error("Sum property is not implemented.");
  return 0;
}

void ItemSetting::SetSum(int /*value*/) {
  engine::Log::Error("Sum property is not implemented.");
}

float ItemSetting::Buff() const {
  engine::Log::Error("Buff property is not implemented.");
  return 0;
}

void ItemSetting::SetBuff(float /*value*/) {
  engine::Log::Error("Buff property is not implemented.");
}

float ItemSetting::QuantityBuff() const {
  engine::Log::Error("QuantityBuff property is not implemented.");
  return 0;
}

float ItemSetting::CompoundedBuff(int rank, int sum, float base, float indexMultiplier) {
  // One copy gives 1, five give 1.4 and none gives 0.9. Rank 0 skips the loop, so its buff is 1
  // whatever the count.
  const float copies = 1 + 0.1f * static_cast<float>(sum - 1);
  float buff = 1;
  for (int i = 1; i <= rank; ++i) {
    buff *= base + indexMultiplier * static_cast<float>(i);
    buff *= copies;
  }
  return buff;
}

bool ItemSetting::BalancingOn() {
  return GameConfig::Instance != nullptr && GameConfig::Instance->useBalancing;
}

const BalancingConfig& ItemSetting::Tuning() const {
  static const BalancingConfig builtIn;
  return balancing != nullptr ? *balancing : builtIn;
}

int ItemSetting::ReadSum(std::string_view prefix, ItemRank itemRank) {
  const std::string_view name = ItemRankName(itemRank);
  const engine::PrefStore* store = SavedValueStore();
  if (name.empty() || store == nullptr) return 0;
  const int fallback = itemRank == ItemRank::E ? 1 : 0;
  // Named rather than temporary, because its view is used again when the count is out of range.
  const SumKey key(prefix, name);
  const int sum = IntCodec::Read(*store, key.view(), fallback);
  if (sum >= 0 && sum <= kMaxSavedCount) return sum;
  return static_cast<int>(CheckSavedNumber(key.view(), sum, fallback, kCountRange));
}

void ItemSetting::WriteSum(std::string_view prefix, ItemRank itemRank, int value) {
  const std::string_view name = ItemRankName(itemRank);
  if (name.empty()) {
    engine::Log::Error("[ItemManager] rank {} has no saved count", static_cast<int>(itemRank));
    return;
  }
  // The temporary key lives until the whole call ends, so its view stays valid for SetInt.
  if (engine::PrefStore* store = SavedValueStore())
    store->SetInt(SumKey(prefix, name).view(), std::max(value, 0));
}

}  // namespace game
