#pragma once
// One term of a signal receiver's rule: a condition, maybe inverted, and how it joins the rule. AND terms
// can only switch the cue off, OR terms only on, NONE terms both.

#include "game/rewards/event_triggers.h"

namespace game {

enum class TestOperation { NONE = 0, AND = 1, OR = 2 };

struct SignalTriggerHolder {
  EventTriggers eventName = EventTriggers::OnPowerUpgradeLevelReached;
  bool isNot = false;
  TestOperation testOperation = TestOperation::NONE;
};

}  // namespace game
