#pragma once
// The one judge of "is it a new day?" for every daily payout (the daily reward, the premium bonus, the
// boosters' free uses, the daily missions). Its day is the calendar date of the trusted time: the last
// time the publisher gave plus the real time counted since, never the device clock, so a clock set back
// or forward pays nothing. It keeps the last day paid of each payout in the save and tells every
// listener once per trusted day, also one that subscribes after the day turned.

#include <array>
#include <functional>
#include <string_view>

#include "engine/event/event.h"
#include "engine/scene/behaviour.h"
#include "engine/text/date_time.h"

namespace game {

enum class DailyPayout { DailyReward, PremiumBonus, BoosterFreeUses, DailyMissions };

class DayAuthority : public engine::Behaviour {
 public:
  static inline DayAuthority* Instance = nullptr;
  static constexpr std::array<DailyPayout, 4> kPayouts{DailyPayout::DailyReward, DailyPayout::PremiumBonus,
                                                       DailyPayout::BoosterFreeUses,
                                                       DailyPayout::DailyMissions};

  ~DayAuthority() override;

  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  void Inspect(engine::Inspector& inspector) const override;

  // A trusted time has been received in this run of the app.
  bool HasDay() const { return hasDay_; }
  // The trusted time now (local wall clock, as the trusted clock keeps it); minimum date before any.
  engine::DateTime TrustedNow() const;
  // The trusted calendar day; minimum date before any trusted time.
  engine::DateTime Today() const { return today_; }

  // The last day `payout` was paid for (minimum date: never).
  static engine::DateTime PaidDay(DailyPayout payout);
  // There is a trusted day and `payout` has not been paid for it (nor for a later one).
  bool IsDue(DailyPayout payout) const;
  // Records today as paid for `payout`; a day already recorded later stays (a zone change that puts the
  // trusted day back must not let the same day be paid again when it comes round).
  void MarkPaid(DailyPayout payout);

  // Calls `handler(today)` at once when the day is known, then at every later trusted day. The handler
  // decides with IsDue whether there is anything to pay.
  [[nodiscard]] engine::Subscription OnDayTurned(std::function<void(engine::DateTime)> handler);

  // The trusted clock calls this at every successful fetch: `trusted` is its new current time.
  void TrustedTimeReceived(engine::DateTime trusted);

  static std::string_view PayoutName(DailyPayout payout);

 private:
  void Advance();
  // Saves from before the paid days were kept get them from what those saves knew.
  static void CarryOverOlderSave();

  bool hasDay_ = false;
  engine::DateTime base_;   // the trusted time at the last fetch
  double baseReal_ = 0;     // the engine's real time at the last fetch
  engine::DateTime today_;  // the latest trusted day told
  engine::DateTime nextTurn_;
  engine::Event<engine::DateTime> dayTurned_;
};

}  // namespace game
