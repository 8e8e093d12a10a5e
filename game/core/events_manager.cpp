#include "game/core/events_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/log/log.h"
#include "engine/text/number_format.h"
#include "game/combat/opponent_data.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_config.h"
#include "game/rewards/daily_mission_manager.h"
#include "halvex/analytics/hx_analytics.h"

namespace game {
namespace {

void AdvanceMission(std::string_view missionId, double amount) {
  if (DailyMissionManager::instance != nullptr) {
    DailyMissionManager::instance->UpdateMissionProgress(missionId, amount);
  }
}

// A number in "0.000E+000" split into its mantissa text and its exponent; false for NaN and the
// infinities, whose texts carry no exponent letter, or an exponent that does not read as a number.
enum class Split { Ok, NoExponent, Unreadable };
Split SplitScientific(double value, std::string& mantissa, float& magnitude) {
  const engine::NumberText text = engine::FormatScientific(value);
  const std::string_view view = text.View();
  const size_t letter = view.find('E');
  if (letter == std::string_view::npos) return Split::NoExponent;
  const std::optional<double> exponent = engine::ParseInvariant(view.substr(letter + 1));
  if (!exponent) return Split::Unreadable;
  mantissa.assign(view.substr(0, letter));
  magnitude = static_cast<float>(*exponent);
  return Split::Ok;
}

}  // namespace

void EventsManager::GemValueChanged(int value, std::string_view origin) {
  const int64_t sum = static_cast<int64_t>(DataCtrl::Gem.Get()) + value;
  const int64_t kept =
      std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  if (kept != sum)
    engine::Log::Warning("[CURRENCY] Gems stop at {} after a change of {} ({})", kept, value, origin);
  DataCtrl::Gem = static_cast<int>(kept);
  OnGemValueChanged.Raise();
  SendResourceEvent("Gem", value, DataCtrl::Gem.Get(), origin, kContext);
  if (value > 0) {
    AdvanceMission("D_Gain_Gems", value);
  } else {
    // A change of 0 counts as spending nothing (and as +0, not -0).
    AdvanceMission("D_Spend_Gems", 0.0 - static_cast<double>(value));
  }
}

void EventsManager::GoldValueChanged(double value, std::string_view origin) {
  // A NaN or infinite amount would be saved and never leave the balance again: refused, nothing changes.
  if (!std::isfinite(value)) {
    engine::Log::Warning("[CURRENCY] A gold change of {} ({}) is not a finite amount: refused", value,
                         origin);
    return;
  }
  DataCtrl::Gold = DataCtrl::Gold.Get() + value;
  OnGoldValueChanged.Raise();
  SendResourceEvent("Gold", value, DataCtrl::Gold.Get(), origin, kContext);
  // The missions count whole coins; halves go to the even neighbour as every computed whole number.
  if (value > 0) {
    AdvanceMission("D_Gain_Coins", engine::RoundHalfEven(value));
  } else {
    AdvanceMission("D_Spend_Coins", engine::RoundHalfEven(std::fabs(value)));
  }
}

void EventsManager::SendResourceEvent(std::string_view resourceName, double amount, double balance,
                                      std::string_view origin, std::string_view context) {
  // Every victory sends one of these: the fields are made once and refilled in place, so a steady
  // fight allocates nothing for them.
  // They go out in the order the services read them.
  static halvex::HXEventFields fields = {
      {"TransactionType", std::string()},
      {"ResourceName", std::string()},
      {"TransactionObject", std::string()},
      {"TransactionEnvironment", std::string()},
      {"Amount", std::string()},
      {"AmountMagnitude", 0.0},
      {"RemainingBalance", std::string()},
      {"RemainingBalanceMagnitude", 0.0},
      {"CurrentProgression01", std::string()},
      {"CurrentProgression02", std::string()},
      {"CurrentProgression03", std::string()},
  };
  auto text = [](std::string_view key) -> std::string& {
    return std::get<std::string>(fields.find(key)->second);
  };
  float amountMagnitude = 0, balanceMagnitude = 0;
  switch (SplitScientific(amount, text("Amount"), amountMagnitude)) {
    case Split::NoExponent:
      engine::Log::Warning("==Error when treating currency change amount");
      return;
    case Split::Unreadable:
      engine::Log::Warning("==Error when parsing amounts");
      return;
    case Split::Ok:
      break;
  }
  switch (SplitScientific(balance, text("RemainingBalance"), balanceMagnitude)) {
    case Split::NoExponent:
      engine::Log::Warning("==Error when treating currency change balance");
      return;
    case Split::Unreadable:
      engine::Log::Warning("==Error when parsing balance");
      return;
    case Split::Ok:
      break;
  }

  // Without settings (a scene built for a tool) the switch reads as off.
  if (GameConfig::Instance == nullptr || !GameConfig::Instance->resourceEvents) return;
  const int rung = DataCtrl::ChallengeLv;
  text("TransactionType").assign(amount < 0 ? "Sink" : "Source");
  text("ResourceName").assign(resourceName);
  text("TransactionObject").assign(origin);
  text("TransactionEnvironment").assign(context);
  fields.find("AmountMagnitude")->second = static_cast<double>(amountMagnitude);
  fields.find("RemainingBalanceMagnitude")->second = static_cast<double>(balanceMagnitude);
  text("CurrentProgression01").assign(RankText(rung));
  AppendNameText(rung, text("CurrentProgression02").erase());
  halvex::HXAnalytics::NewDesignEvent("Resource", fields, 0);
}

void EventsManager::SendProgressionEvent(int status, int opponentId) {
  halvex::HXAnalytics::NewProgressionEvent(static_cast<halvex::LevelStatus>(status), RankText(opponentId),
                                           NameText(opponentId), -1);
}

std::string EventsManager::RankText(int opponentId) {
  switch (DataCtrl::EnemyChallengeRankLevel(opponentId)) {
    case 0:
      return "1_Bronze";
    case 1:
      return "2_Silver";
    case 2:
      return "3_Gold";
    default:
      return "Unknown";
  }
}

std::string EventsManager::NameText(int opponentId) {
  std::string text;
  AppendNameText(opponentId, text);
  return text;
}

void EventsManager::AppendNameText(int opponentId, std::string& out) {
  const OpponentData* roster = OpponentData::instance;
  const bool known = roster != nullptr && opponentId >= 0 &&
                     static_cast<size_t>(opponentId) < roster->opponentNameIDList.size();
  char number[16];
  const auto end = std::to_chars(number, number + sizeof number, opponentId).ptr;
  out.append(number, end)
      .append("_")
      .append(known ? std::string_view(roster->opponentNameIDList[static_cast<size_t>(opponentId)])
                    : "Unknown");
}

}  // namespace game
