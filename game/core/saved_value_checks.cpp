/*
 * Judges one saved entry at a time against two tables: the store type and encoding a known key
 * must have, and the numeric limits some keys have on top. Problem looks the key up in the first,
 * tests the type and then the content, and keeps the number it read for the comparison with the
 * second. The first rule broken ends the check and becomes the message, so one call gives one
 * reason. Both tables are built once, on first use, and only read afterwards.
 */
#include "game/core/saved_value_checks.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "engine/text/culture.h"
#include "engine/text/date_time.h"
#include "engine/text/number_format.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_manager.h"
#include "game/progression/gacha_manager.h"

namespace game {
namespace {

// How DataCtrl keeps each value (its SavedValue codec).
enum class Kind { Int, Float, Bool, NumberText, DateText, Text };

// A DataCtrl value without a row here is taken for a foreign key and passes with any type unless
// RangeOf limits it, so a newly added value needs its row. The map keeps string_views, not copies:
// the text behind each key must live as long as the program. As a local static the table is filled
// on the first call, not during static initialisation, where the order against DataCtrl's own
// statics would matter.
const std::unordered_map<std::string_view, Kind>& Kinds() {
  static const std::unordered_map<std::string_view, Kind> kinds = {
      {DataCtrl::Gold.key(), Kind::NumberText},
      {DataCtrl::Gem.key(), Kind::Int},
      {DataCtrl::PlayerLvl.key(), Kind::Int},
      {DataCtrl::CurrentExp.key(), Kind::NumberText},
      {DataCtrl::CurrentOpponent.key(), Kind::Int},
      {DataCtrl::DestroyedOpponentSum.key(), Kind::NumberText},
      {DataCtrl::PlayTime.key(), Kind::Int},
      {DataCtrl::PlayerCurrentHp.key(), Kind::NumberText},
      {DataCtrl::PlayerCurrentStamina.key(), Kind::NumberText},
      {DataCtrl::PlayerPower.key(), Kind::NumberText},
      {DataCtrl::PlayerPowerLv.key(), Kind::Int},
      {DataCtrl::PlayerPowerCost.key(), Kind::NumberText},
      {DataCtrl::PlayerCriticalPower.key(), Kind::Float},
      {DataCtrl::PlayerCriticalPowerLv.key(), Kind::Int},
      {DataCtrl::PlayerCriticalPowerCost.key(), Kind::NumberText},
      {DataCtrl::PlayerCriticalProbability.key(), Kind::Int},
      {DataCtrl::PlayerCriticalProbabilityLv.key(), Kind::Int},
      {DataCtrl::PlayerCriticalProbabilityCost.key(), Kind::NumberText},
      {DataCtrl::PlayerSuperCriticalPower.key(), Kind::Float},
      {DataCtrl::PlayerSuperCriticalPowerLv.key(), Kind::Int},
      {DataCtrl::PlayerSuperCriticalPowerCost.key(), Kind::NumberText},
      {DataCtrl::PlayerSuperCriticalProbability.key(), Kind::Int},
      {DataCtrl::PlayerSuperCriticalProbabilityLv.key(), Kind::Int},
      {DataCtrl::PlayerSuperCriticalProbabilityCost.key(), Kind::NumberText},
      {DataCtrl::PlayerMaxHp.key(), Kind::NumberText},
      {DataCtrl::PlayerMaxHpLv.key(), Kind::Int},
      {DataCtrl::PlayerMaxHpCost.key(), Kind::NumberText},
      {DataCtrl::PlayerMaxStamina.key(), Kind::NumberText},
      {DataCtrl::PlayerMaxStaminaLv.key(), Kind::Int},
      {DataCtrl::PlayerMaxStaminaCost.key(), Kind::NumberText},
      {DataCtrl::PlayerUltraCriticalPower.key(), Kind::Float},
      {DataCtrl::PlayerUltraCriticalProbability.key(), Kind::Int},
      {DataCtrl::PlayerUltraCriticalProbabilityCost.key(), Kind::NumberText},
      {DataCtrl::PlayerRestoreHp.key(), Kind::NumberText},
      {DataCtrl::PlayerRestoreHpLv.key(), Kind::Int},
      {DataCtrl::PlayerRestoreHpCost.key(), Kind::NumberText},
      {DataCtrl::ChallengeLv.key(), Kind::Int},
      {DataCtrl::ChallengeCoolTimeRemain.key(), Kind::Int},
      {DataCtrl::IsFever.key(), Kind::Bool},
      {DataCtrl::FeverCount.key(), Kind::Float},
      {DataCtrl::GoldModeCount.key(), Kind::Float},
      {DataCtrl::GachaSum.key(), Kind::Int},
      {DataCtrl::WeaponGachaSum.key(), Kind::Int},
      {DataCtrl::CostumeGachaSum.key(), Kind::Int},
      {DataCtrl::RelicGachaSum.key(), Kind::Int},
      {DataCtrl::WeaponGachaLv.key(), Kind::Int},
      {DataCtrl::CostumeGachaLv.key(), Kind::Int},
      {DataCtrl::RefineSum.key(), Kind::Int},
      {DataCtrl::AchieveLv.key(), Kind::Int},
      {DataCtrl::AchieveChallengeLv.key(), Kind::Int},
      {DataCtrl::AchievePlayTime.key(), Kind::Int},
      {DataCtrl::AchieveGachaSum.key(), Kind::Int},
      {DataCtrl::AchieveAdsSum.key(), Kind::Int},
      {DataCtrl::AchieveRefineSum.key(), Kind::Int},
      {DataCtrl::AchieveDestroyedOpponentSum.key(), Kind::NumberText},
      {DataCtrl::AdsSum.key(), Kind::Int},
      {DataCtrl::NbRvWatched.key(), Kind::Int},
      {DataCtrl::AdsRandomGemRemainTime.key(), Kind::Int},
      {DataCtrl::AdsAutoTouchRemainTime.key(), Kind::Int},
      {DataCtrl::AdsX2BuffRemainTime.key(), Kind::Int},
      {DataCtrl::AdsX2GoldExpRemainTime.key(), Kind::Int},
      {DataCtrl::AdsRandomGemFreeCount.key(), Kind::Int},
      {DataCtrl::AdsAutoFreeCount.key(), Kind::Int},
      {DataCtrl::AdsX2BuffFreeCount.key(), Kind::Int},
      {DataCtrl::AdsX2GoldExpFreeCount.key(), Kind::Int},
      {DataCtrl::AdsGachaWeaponRemainTime.key(), Kind::Int},
      {DataCtrl::AdsGachaCostumeRemainTime.key(), Kind::Int},
      {DataCtrl::AdsGachaRelicRemainTime.key(), Kind::Int},
      {DataCtrl::DayCheck.key(), Kind::Int},
      {DataCtrl::MonthCheck.key(), Kind::Int},
      {DataCtrl::RewardReceived.key(), Kind::Bool},
      {DataCtrl::AdsRewardReceived.key(), Kind::Bool},
      {DataCtrl::DailyRewardGem.key(), Kind::Int},
      {DataCtrl::AttendanceDay.key(), Kind::Int},
      {DataCtrl::DailyMissionData.key(), Kind::Text},
      {DataCtrl::LastDailyMissionDate.key(), Kind::DateText},
      {DataCtrl::TutorialDone.key(), Kind::Bool},
      {DataCtrl::CurrentTutorialStep.key(), Kind::Int},
      {DataCtrl::OpponentOnlyIdle.key(), Kind::Bool},
      {DataCtrl::OpponentOnlyAttack.key(), Kind::Bool},
      {DataCtrl::BGMVolume.key(), Kind::Float},
      {DataCtrl::EfxVolume.key(), Kind::Float},
      {DataCtrl::IsEfx.key(), Kind::Int},
      {DataCtrl::RightHanded.key(), Kind::Bool},
      {DataCtrl::LanguageId.key(), Kind::Int},
      {DataCtrl::LastConnexion.key(), Kind::DateText},
      {DataCtrl::InstallDate.key(), Kind::DateText},
      {DataCtrl::LastPlayedDate.key(), Kind::DateText},
      {DataCtrl::HasRequestedAccountLinking.key(), Kind::Bool},
      {"userCode", Kind::Int},
  };
  return kinds;
}

// Both ends belong to the range: Problem refuses only what lies below `low` or above `high`.
struct Range {
  double low, high;
};

// The ranges the game's rules give. The gateway's own per-key ranges take over here once it has them.
std::optional<Range> RangeOf(std::string_view key) {
  // Stands for no upper limit. Problem compares `high` with the same 1e308 to choose the message
  // that leaves the upper end out, so the two have to change together.
  constexpr double kAny = 1e308;
  // Each key here must give Problem a number to compare. A row for a key kept as Bool, DateText or
  // Text would get every value refused, since those cases leave `number` unset.
  static const std::unordered_map<std::string_view, Range> ranges = {
      {DataCtrl::LanguageId.key(), {-1, 9}},  // not chosen yet, or one of the ten languages
      {DataCtrl::PlayerLvl.key(), {1, kMaxPlayerLevel}},
      {DataCtrl::ChallengeLv.key(), {1, kAny}},
      {DataCtrl::Gold.key(), {0, kAny}},
      {DataCtrl::Gem.key(), {0, kAny}},
      {DataCtrl::CurrentExp.key(), {0, kAny}},
      {DataCtrl::CurrentOpponent.key(), {0, kAny}},
      {DataCtrl::PlayerCriticalProbability.key(), {0, GachaManager::kCertain}},
      {DataCtrl::PlayerSuperCriticalProbability.key(), {0, GachaManager::kCertain}},
      {"userCode", {100000, 999999}},
  };
  if (const auto it = ranges.find(key); it != ranges.end()) return it->second;
  // "EnemyRankLevel_" + opponent: the challenge rank reached, 0 to 3.
  if (key.starts_with("EnemyRankLevel_")) return Range{0, 3};
  return std::nullopt;
}

// The words the messages use for what an entry holds. The "?" is reached only by a value outside
// the three enumerators.
std::string_view TypeName(engine::PrefType type) {
  switch (type) {
    case engine::PrefType::Int:
      return "int";
    case engine::PrefType::Float:
      return "float";
    case engine::PrefType::String:
      return "text";
  }
  return "?";
}

}  // namespace

std::string SavedValueChecks::Problem(const engine::PrefEntry& entry) {
  const std::string& key = entry.key;
  // Stays empty when there is nothing to compare: for the Bool, date and text kinds, and for
  // unlisted keys that do not hold an int.
  std::optional<double> number;
  const auto kind = Kinds().find(key);
  // With text stored under userCode, an Int key, this gives "userCode: holds text where the game
  // keeps a whole number".
  auto wrongType = [&](std::string_view wanted) {
    return fmt::format("{}: holds {} where the game keeps {}", key, TypeName(entry.type), wanted);
  };
  if (kind != Kinds().end()) {
    switch (kind->second) {
      case Kind::Int:
        // Each case tests the store type before it looks at the value, so the text "5" under an
        // Int key is refused, not converted.
        if (entry.type != engine::PrefType::Int) return wrongType("a whole number");
        number = entry.intValue;
        break;
      case Kind::Bool:
        if (entry.type != engine::PrefType::Int) return wrongType("0 or 1");
        // A Bool is stored as an int, and no int but 1 stands for true: a 2 is refused.
        if (entry.intValue != 0 && entry.intValue != 1)
          return fmt::format("{}: {} is neither 0 nor 1", key, entry.intValue);
        break;
      case Kind::Float:
        if (entry.type != engine::PrefType::Float) return wrongType("a number");
        // NaN compares false with both ends of a range, so the comparison further down would let
        // it through; it has to stop here.
        if (!std::isfinite(entry.floatValue))
          return fmt::format("{}: {} is not a finite number", key, entry.floatValue);
        number = entry.floatValue;
        break;
      case Kind::NumberText: {
        if (entry.type != engine::PrefType::String) return wrongType("a number as text");
        // Read as the gateway reads it: tolerant of the culture it was written under.
        const auto value = engine::ParseNumber(entry.stringValue, engine::Culture::Invariant());
        if (!value) return fmt::format("{}: \"{}\" is not a number", key, entry.stringValue);
        // The same test as for Float, needed here because ranges such as the one for Gold apply to
        // numbers kept as text.
        if (!std::isfinite(*value))
          return fmt::format("{}: \"{}\" is not a finite number", key, entry.stringValue);
        number = *value;
        break;
      }
      case Kind::DateText:
        if (entry.type != engine::PrefType::String) return wrongType("a date as text");
        // Only whether the text parses counts. The date itself is dropped, so one in the past and
        // one in the future pass alike.
        if (!engine::DateTime::ParseInvariant(entry.stringValue, engine::TimeSpan(),
                                              engine::ZoneHandling::ToUniversal))
          return fmt::format("{}: \"{}\" is not a date", key, entry.stringValue);
        break;
      case Kind::Text:
        if (entry.type != engine::PrefType::String) return wrongType("text");
        break;
    }
  } else if (entry.type == engine::PrefType::Int) {
    // Lets the prefix rule in RangeOf work on keys that have no row in Kinds: EnemyRankLevel_7
    // holding 5 gets the number 5 and is refused as outside 0 to 3. An unlisted int without a
    // range passes.
    number = entry.intValue;
  }
  if (const auto range = RangeOf(key)) {
    // Every fixed key in RangeOf has a numeric kind, so this is met by an EnemyRankLevel_ key that
    // holds a float or a text.
    if (!number) return wrongType("a number");
    if (*number < range->low || *number > range->high) {
      // Gold kept as "-5" ends in "-5 is below 0", while a userCode of 1234567 reads "1.23457e+06
      // is outside 100000 to 999999", as {:g} keeps six significant digits.
      return range->high >= 1e308
                 ? fmt::format("{}: {:g} is below {:g}", key, *number, range->low)
                 : fmt::format("{}: {:g} is outside {:g} to {:g}", key, *number, range->low, range->high);
    }
  }
  return {};
}

}  // namespace game
