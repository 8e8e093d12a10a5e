#pragma once
// One weapon or costume of the catalogue: its rank and its icon, plus the values the player's copies
// of it are worth. The owned count and the buff live in the save store and are worked out on every
// read; this base knows no store key, so its value operations only report that they are missing.

#include <string>
#include <string_view>

#include "game/progression/item_rank.h"

namespace game {

struct BalancingConfig;

class ItemSetting {
 public:
  ItemSetting() = default;
  ItemSetting(ItemRank itemRank, std::string iconId) : rank(itemRank), icon(std::move(iconId)) {}
  virtual ~ItemSetting() = default;
  ItemSetting(const ItemSetting&) = default;
  ItemSetting& operator=(const ItemSetting&) = default;

  ItemRank rank = ItemRank::E;
  std::string icon;  // sprite id, "icon/weapon/0"
  // The balancing configuration of this run, which tunes the buff while the game settings' balancing
  // switch is on. Null reads the built-in values (the configuration's own defaults).
  const BalancingConfig* balancing = nullptr;

  int ID() const { return static_cast<int>(rank); }

  // Owned copies of this rank. The base logs "Sum property is not implemented." and reads 0.
  virtual int Sum() const;
  virtual void SetSum(int value);
  // The multiplier this rank gives when equipped. The base logs "Buff property is not implemented."
  virtual float Buff() const;
  virtual void SetBuff(float value);
  // The base logs "QuantityBuff property is not implemented."; no item kind defines it.
  virtual float QuantityBuff() const;

 protected:
  // Π(base + indexMultiplier × i) for i = 1 to rank, each step also multiplied by the copy factor
  // 1 + 0.1 (sum − 1), so the copies compound once per rank. Single precision, factors in that order:
  // the figures players compare are these roundings.
  static float CompoundedBuff(int rank, int sum, float base, float indexMultiplier);
  // Whether the balancing switch of the game settings is on now (off while no settings exist).
  static bool BalancingOn();
  const BalancingConfig& Tuning() const;

  // Copies of `itemRank` under the key `prefix` + rank name ("weaponSumAA"). Rank E reads 1 when the
  // key is missing, so a new player owns one of each kind; a negative count (an edited save) reads 0.
  static int ReadSum(std::string_view prefix, ItemRank itemRank);
  // A negative count is stored as 0.
  static void WriteSum(std::string_view prefix, ItemRank itemRank, int value);
};

}  // namespace game
