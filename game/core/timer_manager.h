#pragma once
// The trusted clock: asks the publisher for the time at start and at every focus regain, then counts it
// on by whole seconds of real time. The daily reward and the daily missions read from it whether the
// player has a trusted time yet, when a calendar day changes and how long the player was away.

#include <string>

#include "engine/event/event.h"
#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/text/date_time.h"

namespace game {

class TimerManager : public engine::Behaviour {
 public:
  static inline TimerManager* Instance = nullptr;
  // Fetch attempts since the last success.
  static inline int servCallCounter = 0;
  static inline engine::Event<> OnTimerInitialized;
  static inline engine::Event<> OnDayPassed;
  static inline engine::Event<engine::TimeSpan> OnTimeSkipped;

  // The time endpoint, under the publisher's base address.
  static constexpr const char* SERVER_PATH = "/v1/abtests/time";
  // The trusted time runs this far ahead of the server's.
  static constexpr double kServerOffsetHours = 25;
  static constexpr double kRetrySeconds = 2;
  static constexpr double kTickSeconds = 1;
  static constexpr double kSkipMinutes = 2;
  // After the attempts are spent, another one a minute later: the reward and missions depend on it.
  static constexpr double kGiveUpRetrySeconds = 60;
  // A tick that finds the device clock this far off the real time it waited asks the server again: the
  // machine slept, or the clock was set.
  static constexpr double kClockJumpSeconds = 2;

  int maxServerCall = 10;
  bool dayPassedOnStart = false;
  bool timeSkipped = false;
  engine::TimeSpan TimeSkipped;

  ~TimerManager() override;

  bool HasInitialized() const { return _hasInitialized; }
  engine::DateTime FetchTime() const { return _fetchTime; }
  engine::DateTime CurrentTime() const { return _currentTime; }
  bool Ticking() const { return IsRunning(updateTimeCor); }

  void Awake() override;
  void Start() override;
  void OnApplicationFocus(bool hasFocus) override;
  void Inspect(engine::Inspector& inspector) const override;

  void StartFetchTimeCor();
  // Raises OnDayPassed and answers true when the calendar date of the current time is after `previous`'s.
  bool CheckIfDayElapsed(engine::DateTime previous);
  void CheckIfTimeSkipped();

  // The address fetched; empty when no publisher is configured.
  static std::string ServerUrl();

 private:
  engine::Routine FetchTimeOnServer();
  engine::Routine UpdateCurrentTime();
  engine::Routine RetryAfterGivingUp();
  void Initialized(engine::DateTime fetched);
  void StartTick();

  engine::DateTime _fetchTime;
  engine::DateTime _currentTime;
  engine::RoutineHandle getTimeCor;
  engine::RoutineHandle updateTimeCor;
  engine::RoutineHandle retryCor;
  bool _hasInitialized = false;
};

}  // namespace game
