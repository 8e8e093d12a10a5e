#include "game/core/data_ctrl.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/store/pref_store.h"
#include "game/combat/opponent_data.h"

namespace game {
namespace {

constexpr int kMaxChallengeRank = static_cast<int>(DataCtrl::kChallengeRankRange.max);

// "EnemyRankLevel_12" for opponent 12, built without the heap: this is read for every roster row.
struct RankKey {
  explicit RankKey(int opponentId) {
    auto end = fmt::format_to_n(buffer, sizeof buffer, "{}{}", DataCtrl::EnemyRankLevel.key(), opponentId);
    size = end.size;
  }
  std::string_view view() const { return {buffer, size}; }
  char buffer[32];
  size_t size;
};

}  // namespace

void DataCtrl::DeclareDurability(engine::PrefStore& store) {
  for (const SavedValueInfo* value : SavedValueInfo::All()) {
    if (value->durability() == SavedDurability::Continuous && !value->isPrefix())
      store.SetDurability(value->key(), engine::PrefDurability::Continuous);
  }
}

double DataCtrl::ReachableOpponents() {
  // The larger layout's, whichever is in force: the layout follows a remote switch that arrives after
  // the first reads of a start, and a save of the larger layout must not read as the smaller one's last
  // opponent meanwhile. Every index below it exists in the rosters of both layouts.
  static_assert(OpponentData::kNewAvailableOpponentLimit <= OpponentData::kClassicOpponentLimit);
  return OpponentData::kNewAvailableOpponentLimit;
}

int DataCtrl::UserCode() {
  if (userCode_ == 0) {
    engine::Engine* engine = engine::Engine::Current();
    if (engine == nullptr) return 0;
    userCode_ = engine->random().Range(100000, 1000000);
  }
  return userCode_;
}

void DataCtrl::SetUserCode(int code) {
  userCode_ = code;
}

int DataCtrl::EnemyChallengeRankLevel(int opponentId) {
  const engine::PrefStore* store = SavedValueStore();
  if (store == nullptr) return 0;
  const RankKey key(opponentId);
  const int rank = IntCodec::Read(*store, key.view(), 0);
  if (rank >= 0 && rank <= kMaxChallengeRank) return rank;
  return static_cast<int>(CheckSavedNumber(key.view(), rank, 0, EnemyRankLevel.range()));
}

void DataCtrl::SetEnemyChallengeRankLevel(int opponentId, int rank) {
  if (engine::PrefStore* store = SavedValueStore()) store->SetInt(RankKey(opponentId).view(), rank);
}

void DataCtrl::UnlockNextRankLevel() {
  const int opponent = CurrentOpponent;
  const int rank = EnemyChallengeRankLevel(opponent);
  if (rank < kMaxChallengeRank) SetEnemyChallengeRankLevel(opponent, rank + 1);
}

GameLanguage DataCtrl::LanguageFromDevice(engine::SystemLanguage deviceLanguage) {
  using engine::SystemLanguage;
  switch (deviceLanguage) {
    case SystemLanguage::Korean:
      return GameLanguage::Korean;
    case SystemLanguage::Japanese:
      return GameLanguage::Japanese;
    case SystemLanguage::Chinese:
      return GameLanguage::Chinese;
    case SystemLanguage::Russian:
      return GameLanguage::Russian;
    case SystemLanguage::Spanish:
      return GameLanguage::Spanish;
    case SystemLanguage::French:
      return GameLanguage::French;
    case SystemLanguage::Ukrainian:
      return GameLanguage::Ukrainian;
    case SystemLanguage::Vietnamese:
      return GameLanguage::Vietnamese;
    case SystemLanguage::Portuguese:
      return GameLanguage::Portuguese;
    // The separate simplified and traditional Chinese values are not the plain one: English, as for
    // every language the game does not ship.
    default:
      return GameLanguage::English;
  }
}

void DataCtrl::SetGameLanguage() {
  if (LanguageId != -1) return;
  const engine::Engine* engine = engine::Engine::Current();
  const engine::SystemLanguage device = engine != nullptr && engine->device() != nullptr
                                            ? engine->device()->SystemLanguageValue()
                                            : engine::SystemLanguage::Unknown;
  LanguageId = static_cast<int>(LanguageFromDevice(device));
}

GameFontFamily DataCtrl::GameFont() {
  switch (LanguageId.Get()) {
    case static_cast<int>(GameLanguage::Korean):
    case static_cast<int>(GameLanguage::English):
      return GameFontFamily::MapleStory;
    case static_cast<int>(GameLanguage::Japanese):
      return GameFontFamily::Japanese;
    case static_cast<int>(GameLanguage::Chinese):
      return GameFontFamily::Chinese;
    case static_cast<int>(GameLanguage::Russian):
    case static_cast<int>(GameLanguage::Ukrainian):
      return GameFontFamily::RussianUkrainian;
    default:
      return GameFontFamily::Booster;
  }
}

// The rich-text fonts come in the same pairs as the plain ones.
GameFontFamily DataCtrl::GameTmpFont() {
  return GameFont();
}

}  // namespace game
