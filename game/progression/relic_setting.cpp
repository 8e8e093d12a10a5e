/*
 * Turns a relic's ID into store keys, reads and writes its copies and level there, and derives the
 * stat factor and the effect line from the level. The getters and setters go through ReadInt and
 * WriteInt, which build their key with RelicKey. Nothing is cached, so Buff and InfoText follow a
 * new level at their next call. Those two hold separate tables by ID, which must be changed
 * together.
 */
#include "game/progression/relic_setting.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/log/log.h"
#include "engine/store/pref_store.h"
#include "engine/text/number_format.h"
#include "game/core/saved_value.h"
#include "game/presentation/localization_manager.h"

namespace game {
namespace {

// "relicLv07": the id in two digits. Built in place, since the player stats read relic buffs on every
// recomputation.
class RelicKey {
 public:
  RelicKey(std::string_view prefix, int id) {
    if (id >= 0 && id < 100 && prefix.size() + 2 <= sizeof buffer_) {
      // The usual case, written by hand: fmt's general path costs more than the store lookup itself.
      std::copy(prefix.begin(), prefix.end(), buffer_);
      // For id 7, 7 / 10 gives '0' and 7 % 10 gives '7'.
      buffer_[prefix.size()] = static_cast<char>('0' + id / 10);
      buffer_[prefix.size() + 1] = static_cast<char>('0' + id % 10);
      size_ = prefix.size() + 2;
    } else {
      // format_to_n returns the length the whole text would need, which can exceed the 32 bytes
      // written; the cap keeps view inside the buffer.
      size_ = std::min(fmt::format_to_n(buffer_, sizeof buffer_, "{}{:02}", prefix, id).size, sizeof buffer_);
    }
  }
  // Points into this object and has no terminating zero, so it is valid only while the key lives.
  std::string_view view() const { return {buffer_, size_}; }

 private:
  char buffer_[32];
  size_t size_;
};

// A count or level inside `range`; anything else is reported once and read as the nearest bound.
int ReadInt(std::string_view prefix, int id, const SavedRange& range) {
  const engine::PrefStore* store = SavedValueStore();
  if (store == nullptr) return 0;
  const RelicKey key(prefix, id);
  // A missing key reads as 0, which is also the level of a relic not owned.
  const int value = IntCodec::Read(*store, key.view(), 0);
  if (value >= range.min && value <= range.max) return value;
  return static_cast<int>(CheckSavedNumber(key.view(), value, 0, range));
}

void WriteInt(std::string_view prefix, int id, int value) {
  if (engine::PrefStore* store = SavedValueStore()) store->SetInt(RelicKey(prefix, id).view(), value);
}

std::string_view Row(std::span<const std::string> upgradeName, size_t row) {
  return row < upgradeName.size() ? std::string_view(upgradeName[row]) : std::string_view();
}

}  // namespace

int RelicSetting::Sum() const {
  return ReadInt("relicSum", ID, kCountRange);
}

void RelicSetting::SetSum(int value) {
  WriteInt("relicSum", ID, std::max(value, 0));
}

int RelicSetting::Level() const {
  return ReadInt("relicLv", ID, SavedRange{0, kMaxLevel});
}

void RelicSetting::SetLevel(int value) {
  // The same bounds Level reads with, so a level written here is not reported as out of range
  // later.
  WriteInt("relicLv", ID, std::clamp(value, 0, kMaxLevel));
}

float RelicSetting::Buff() const {
  const float level = static_cast<float>(Level());
  switch (ID) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 9:
      return 1 + 0.1f * level;
    case 6:
    case 8:
      // Starts from 0, not 1: level 3 gives 0.03, so it is a share to add and not a factor.
      return 0.01f * level;
    case 7:
      return 1 - 0.001f * level;
    default:
      engine::Log::Error("[ItemManager] relicID {} is out of range: relics are 0 to 9", ID);
      return 1;
  }
}

std::string RelicSetting::InfoText(std::span<const std::string> upgradeName) const {
  const int level = Level();
  // Ten percent a level, matching the 0.1 in Buff: level 3 reads "+30%".
  const auto percent = [level](std::string_view name) { return fmt::format("{}\n+{}%", name, level * 10); };
  switch (ID) {
    case 0:
      return percent(Row(upgradeName, 0));
    case 1:
      return percent(Row(upgradeName, 1));
    case 2:
      // Row 2 is skipped because UpgradeManager names critical probability there, which is no
      // relic's stat.
      return percent(Row(upgradeName, 3));
    case 3:
      return percent(Row(upgradeName, 4));
    case 4:
      return percent(LocalizationManager::Text(goldAcquisitionID));
    case 5:
      return percent(LocalizationManager::Text(expAcquisitionID));
    case 6:
      return fmt::format("{}\n+{}%", LocalizationManager::Text(attackSpeedCounterAttackID), level);
    case 7: {
      // A tenth of a percent a level, so level 125 gives 12.5, written with the culture's decimal
      // mark.
      const engine::NumberText reduction = engine::FormatNumber(
          static_cast<float>(level) * 0.1f, engine::NumberPattern::OneDecimal, SavedValueCulture());
      return fmt::format("{}\n-{}%", LocalizationManager::Text(upgradeCostID), reduction.View());
    }
    case 8:
      return fmt::format("{}\n+{}%", LocalizationManager::Text(feverPowerID), level);
    case 9:
      return percent(Row(upgradeName, 5));
    default:
      engine::Log::Error("[ItemManager] relicID {} is out of range: relics are 0 to 9", ID);
      return {};
  }
}

}  // namespace game
