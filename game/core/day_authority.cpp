#include "game/core/day_authority.h"

#include <string>

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/store/pref_store.h"
#include "game/core/data_ctrl.h"
#include "game/core/keep_first_instance.h"

namespace game {
namespace {

DateTextPref& PaidDayPref(DailyPayout payout) {
  switch (payout) {
    case DailyPayout::DailyReward:
      return DataCtrl::DailyRewardDay;
    case DailyPayout::PremiumBonus:
      return DataCtrl::PremiumBonusDay;
    case DailyPayout::BoosterFreeUses:
      return DataCtrl::BoosterFreeUsesDay;
    case DailyPayout::DailyMissions:
      break;
  }
  return DataCtrl::DailyMissionDay;
}

}  // namespace

DayAuthority::~DayAuthority() {
  if (Instance == this) Instance = nullptr;
}

std::string_view DayAuthority::PayoutName(DailyPayout payout) {
  switch (payout) {
    case DailyPayout::DailyReward:
      return "dailyReward";
    case DailyPayout::PremiumBonus:
      return "premiumBonus";
    case DailyPayout::BoosterFreeUses:
      return "boosterFreeUses";
    case DailyPayout::DailyMissions:
      break;
  }
  return "dailyMissions";
}

void DayAuthority::Awake() {
  KeepFirstInstance(Instance, *this);
}

void DayAuthority::Start() {
  if (Instance != this) return;
  CarryOverOlderSave();
}

void DayAuthority::CarryOverOlderSave() {
  const engine::PrefStore* store = SavedValueStore();
  // A fresh save has never been paid anything; a save that has never seen a trusted time has nothing
  // to carry over either.
  if (store == nullptr || !store->HasKey(DataCtrl::LastConnexion.key())) return;
  // The last trusted day the save saw: whatever the older rules paid, they paid it on that day at the
  // latest, so counting it as paid never takes a day from the player and never pays one twice.
  const engine::DateTime lastSeen = DataCtrl::LastConnexion.Get().Date();
  auto carry = [&](DailyPayout payout, bool paidOnLastDay) {
    DateTextPref& pref = PaidDayPref(payout);
    if (store->HasKey(pref.key()) || !paidOnLastDay) return;
    pref = lastSeen;
    engine::Log::Info("[DAY] {} counted as paid on {} (older save)", PayoutName(payout),
                      lastSeen.ToInvariantString());
  };
  carry(DailyPayout::DailyReward, DataCtrl::RewardReceived);
  // The bonus and the boosters' day followed the last-played date: a save that has one was paid on it.
  const bool played = store->HasKey(DataCtrl::LastPlayedDate.key());
  carry(DailyPayout::PremiumBonus, played);
  carry(DailyPayout::BoosterFreeUses, played);
  carry(DailyPayout::DailyMissions, !DataCtrl::DailyMissionData.Get().empty());
}

engine::DateTime DayAuthority::TrustedNow() const {
  if (!hasDay_) return engine::DateTime();
  return base_ + engine::TimeSpan::FromSeconds(engine().clock().realTime - baseReal_);
}

void DayAuthority::TrustedTimeReceived(engine::DateTime trusted) {
  if (Instance != this) return;
  base_ = trusted;
  baseReal_ = engine().clock().realTime;
  hasDay_ = true;
  Advance();
}

void DayAuthority::Update(float /*dt*/) {
  // One comparison a frame: the next midnight is worked out once per day, at the fetch or the turn.
  if (hasDay_ && TrustedNow() >= nextTurn_) Advance();
}

void DayAuthority::Advance() {
  const engine::DateTime now = TrustedNow();
  nextTurn_ = now.Date().AddDays(1);
  // The day told never goes back in a run: a fetch that puts the clock behind (another time zone, a
  // tick that ran ahead) waits for the day it already told to end.
  if (now.Date() <= today_) {
    if (today_ >= nextTurn_) nextTurn_ = today_.AddDays(1);
    return;
  }
  today_ = now.Date();
  engine::Log::Info("[DAY] Trusted day {}", today_.ToInvariantString().substr(0, 10));
  dayTurned_.Raise(today_);
}

engine::Subscription DayAuthority::OnDayTurned(std::function<void(engine::DateTime)> handler) {
  // A listener that comes after the day turned (a scene built after the fetch) hears it at once.
  if (hasDay_) handler(today_);
  return dayTurned_.Subscribe(std::move(handler));
}

engine::DateTime DayAuthority::PaidDay(DailyPayout payout) {
  return PaidDayPref(payout).Get().Date();
}

bool DayAuthority::IsDue(DailyPayout payout) const {
  return hasDay_ && PaidDay(payout) < today_;
}

void DayAuthority::MarkPaid(DailyPayout payout) {
  if (!hasDay_ || PaidDay(payout) >= today_) return;
  PaidDayPref(payout) = today_;
}

void DayAuthority::Inspect(engine::Inspector& inspector) const {
  inspector.Field("hasDay", hasDay_);
  inspector.Field("trustedNow", TrustedNow().ToInvariantString());
  inspector.Field("today", today_.ToInvariantString());
  for (DailyPayout payout : kPayouts) {
    inspector.Field(std::string(PayoutName(payout)) + "PaidDay", PaidDay(payout).ToInvariantString());
  }
}

}  // namespace game
