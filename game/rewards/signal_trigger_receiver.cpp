/*
 * Turns the statuses handed to Evaluate into show and hide signals by walking the rule's terms in
 * order, and keeps one-shot use in the save. The constructor and destructor maintain the shared
 * receiver list, which SavedKey scans for namesakes. Activating and deactivating record whether
 * the cue is up, and SignalUsed relies on that to decide whether a tap counts. Once a use is
 * saved, Evaluate returns at once.
 */
#include "game/rewards/signal_trigger_receiver.h"

#include <algorithm>

#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/store/pref_store.h"

namespace game {

SignalTriggerReceiver::SignalTriggerReceiver() {
  receivers_.push_back(this);
}

SignalTriggerReceiver::~SignalTriggerReceiver() {
  std::erase(receivers_, this);
}

void SignalTriggerReceiver::OnEnable() {
  OnReceiverEnabled.Raise();
}

std::string SignalTriggerReceiver::SavedKey() const {
  const bool shared =
      std::any_of(receivers_.begin(), receivers_.end(), [this](const SignalTriggerReceiver* other) {
        return other != this && other->node().name() == node().name();
      });
  std::string key = shared ? node().Path() : node().name();
  for (const SignalTriggerHolder& term : eventTriggers) {
    key += '_';
    key += EventTriggerName(term.eventName);
  }
  return key;
}

bool SignalTriggerReceiver::IsUsed() const {
  const engine::PrefStore* prefs = engine().prefs();
  return isUnique && prefs != nullptr && prefs->GetInt(SavedKey(), 0) == 1;
}

void SignalTriggerReceiver::Evaluate(EventTriggers condition, bool status) {
  if (IsUsed()) return;
  const int index = static_cast<int>(condition);
  if (index < 0 || index >= kEventTriggerCount) return;
  status_[static_cast<size_t>(index)] = status;
  for (const SignalTriggerHolder& term : eventTriggers) {
    const int termIndex = static_cast<int>(term.eventName);
    if (termIndex < 0 || termIndex >= kEventTriggerCount) continue;
    // Unequal means true: a status of false with isNot set gives true.
    const bool value = status_[static_cast<size_t>(termIndex)] != term.isNot;
    const bool joinsByAnd = term.testOperation != TestOperation::OR;
    // A failed AND or NONE term ends the walk, so no later OR term can switch the cue back on. A
    // failed OR term raises nothing and the last signal stands.
    if (!value && joinsByAnd) {
      DeactivateSignal();
      return;
    }
    if (value && term.testOperation != TestOperation::AND) ActivateSignal();
  }
}

void SignalTriggerReceiver::ActivateSignal() {
  shown_ = true;
  ActiveSignal.Raise();
}

void SignalTriggerReceiver::DeactivateSignal() {
  shown_ = false;
  InactiveSignal.Raise();
}

void SignalTriggerReceiver::SignalUsed() {
  // The cue's button is tapped whether or not the cue is up: only a tap on a cue the player could see
  // uses it up, or the first visit to a menu would spend a hint before its condition ever held.
  if (isUnique && shown_) {
    if (engine::PrefStore* prefs = engine().prefs()) prefs->SetInt(SavedKey(), 1);
  }
  // Comes after the save, because it clears shown_.
  DeactivateSignal();
}

void SignalTriggerReceiver::Inspect(engine::Inspector& inspector) const {
  inspector.Field("key", SavedKey());
  inspector.Field("used", IsUsed());
  inspector.Field("shown", shown_);
  inspector.Field("status", std::vector<bool>(status_.begin(), status_.end()));
}

}  // namespace game
