#pragma once
// The first-launch reward check: asks the network time once and settles whether today's daily reward is
// already taken, from the reward day last stored. Without a network it says so and changes nothing.

#include <memory>

#include "engine/scene/behaviour.h"
#include "engine/text/date_time.h"

namespace game {

class UTimeFun : public engine::Behaviour {
 public:
  static inline UTimeFun* uTimeFun = nullptr;
  // The reward day runs this far ahead of the network time, and its calendar this far again.
  static constexpr double kServerOffsetHours = 25;
  static constexpr double kRewardZoneHours = 9;

  UTimeFun();
  ~UTimeFun() override;

  // The last computed reward date.
  int month = 0;
  int day = 0;
  int hour = 0;

  void DailyRewardPanelOnOff();
  // The check itself, on a received network time (UTC).
  void SettleRewardDay(engine::DateTime received);

  void Inspect(engine::Inspector& inspector) const override;

 private:
  // Answers from the persistent utility may come after this object is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
