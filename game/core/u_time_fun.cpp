#include "game/core/u_time_fun.h"

#include <string>

#include "engine/log/log.h"
#include "game/core/data_ctrl.h"
#include "game/core/day_authority.h"
#include "game/core/u_time.h"
#include "game/presentation/message_manager.h"

namespace game {

UTimeFun::UTimeFun() {
  uTimeFun = this;
}

UTimeFun::~UTimeFun() {
  *alive_ = false;
  if (uTimeFun == this) uTimeFun = nullptr;
}

void UTimeFun::DailyRewardPanelOnOff() {
  UTime& time = UTime::Instance(engine());
  std::weak_ptr<bool> alive = alive_;
  // The connection's answer does not matter: the time is asked for either way.
  time.HasConnection([this, alive, &time](bool /*connected*/) {
    if (alive.expired()) return;
    time.GetUtcTimeAsync([this, alive](bool success, const std::string& error, engine::DateTime received) {
      if (alive.expired()) return;
      if (!success) {
        engine::Log::Info("[UTime] No network time: {}", error);
        MessageManager::Show(18);  // "check_internet_connection"
        return;
      }
      SettleRewardDay(received);
    });
  });
}

void UTimeFun::SettleRewardDay(engine::DateTime received) {
  // The reward day's calendar, whole: an hour past 23 is the next day, and the last day of a month is
  // followed by the first of the next.
  const engine::DateTime rewardTime =
      received + engine::TimeSpan::FromHours(kServerOffsetHours + kRewardZoneHours);
  hour = rewardTime.Hour();
  month = rewardTime.Month();
  day = rewardTime.Day();
  // Once the trusted day is known the claim is the day authority's: this calendar runs nine hours
  // ahead of it and would open or close the claim on the wrong day for part of every day.
  const DayAuthority* days = DayAuthority::Instance;
  if (days != nullptr && days->HasDay()) return;
  // Before that, a reward day that matches the one last paid closes the claim. A mismatch opens
  // nothing: the claim opens only for a trusted day not paid yet, else a quick restart pays again.
  if (DataCtrl::DayCheck == day && DataCtrl::MonthCheck == month) {
    DataCtrl::RewardReceived = true;
    DataCtrl::AdsRewardReceived = true;
  }
}

void UTimeFun::Inspect(engine::Inspector& inspector) const {
  inspector.Field("month", month);
  inspector.Field("day", day);
  inspector.Field("hour", hour);
}

}  // namespace game
