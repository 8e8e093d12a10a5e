#pragma once
// What a rewarded video pays for. The value is saved nowhere, but the name is what the ad mediation
// service is told, so both are fixed; there is no value 10.

#include <string_view>

namespace game {

enum class AdPlacement : int {
  RandomGem = 1,
  AutoTouch = 2,
  AbilityBuff = 3,
  GoldExpBuff = 4,
  ChallengeResult = 5,
  DailyAdsCoupon = 6,
  AdsWeaponGacha = 7,
  AdsCostumeGacha = 8,
  AdsRelicGacha = 9,
  AdsDailyReward = 11,
  RandomReward = 12,
  CurrencyRv = 13,
  MissionGem = 14,
};

// "AdsWeaponGacha"; empty for a value without a name.
constexpr std::string_view AdPlacementName(AdPlacement placement) {
  switch (placement) {
    case AdPlacement::RandomGem:
      return "RandomGem";
    case AdPlacement::AutoTouch:
      return "AutoTouch";
    case AdPlacement::AbilityBuff:
      return "AbilityBuff";
    case AdPlacement::GoldExpBuff:
      return "GoldExpBuff";
    case AdPlacement::ChallengeResult:
      return "ChallengeResult";
    case AdPlacement::DailyAdsCoupon:
      return "DailyAdsCoupon";
    case AdPlacement::AdsWeaponGacha:
      return "AdsWeaponGacha";
    case AdPlacement::AdsCostumeGacha:
      return "AdsCostumeGacha";
    case AdPlacement::AdsRelicGacha:
      return "AdsRelicGacha";
    case AdPlacement::AdsDailyReward:
      return "AdsDailyReward";
    case AdPlacement::RandomReward:
      return "RandomReward";
    case AdPlacement::CurrencyRv:
      return "CurrencyRv";
    case AdPlacement::MissionGem:
      return "MissionGem";
  }
  return {};
}

}  // namespace game
