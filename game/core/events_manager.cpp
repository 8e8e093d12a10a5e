#include "game/core/events_manager.h"

#include <algorithm>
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
  std::string amountText, balanceText;
  float amountMagnitude = 0, balanceMagnitude = 0;
  switch (SplitScientific(amount, amountText, amountMagnitude)) {
    case Split::NoExponent:
      engine::Log::Warning("==Error when treating currency change amount");
      return;
    case Split::Unreadable:
      engine::Log::Warning("==Error when parsing amounts");
      return;
    case Split::Ok:
      break;
  }
  switch (SplitScientific(balance, balanceText, balanceMagnitude)) {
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
  halvex::HXEventFields fields;
  fields.emplace("TransactionType", std::string(amount < 0 ? "Sink" : "Source"));
  fields.emplace("ResourceName", std::string(resourceName));
  fields.emplace("TransactionObject", std::string(origin));
  fields.emplace("TransactionEnvironment", std::string(context));
  fields.emplace("Amount", std::move(amountText));
  fields.emplace("AmountMagnitude", static_cast<double>(amountMagnitude));
  fields.emplace("RemainingBalance", std::move(balanceText));
  fields.emplace("RemainingBalanceMagnitude", static_cast<double>(balanceMagnitude));
  fields.emplace("CurrentProgression01", RankText(rung));
  fields.emplace("CurrentProgression02", NameText(rung));
  fields.emplace("CurrentProgression03", std::string());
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
  const OpponentData* roster = OpponentData::instance;
  const bool known = roster != nullptr && opponentId >= 0 &&
                     static_cast<size_t>(opponentId) < roster->opponentNameIDList.size();
  return std::to_string(opponentId) + "_" +
         (known ? roster->opponentNameIDList[static_cast<size_t>(opponentId)] : std::string("Unknown"));
}

}  // namespace game
