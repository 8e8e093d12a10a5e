#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"

namespace engine {
namespace {

// Clip times are compared with this tolerance, so an event at 0.25 s is met by 15 steps of 1/60 s even
// though their single-precision sum falls a hair short.
constexpr double kTimeTolerance = 1e-6;
// A step hops through at most this many clip ends (tiny clips at a long step); the rest is dropped.
constexpr int kMaxHops = 32;
constexpr size_t kQueueReserve = 16;

bool IsOn(float v) {
  return v != 0;
}

}  // namespace

// The animators of one engine, stepped together in its animation step (two passes, see the header).
// Made when the first animator of an engine wakes, gone with the last one.
struct Animator::StepGroup {
  Engine* engine = nullptr;
  std::vector<Animator*> members;  // in wake order; null once left during a step
  Subscription subscription;
  int running = 0;

  static std::vector<StepGroup*>& All() {
    static std::vector<StepGroup*> groups;
    return groups;
  }

  static StepGroup& For(Engine& engine) {
    auto& all = All();
    for (StepGroup* g : all) {
      if (g->engine == &engine) return *g;
    }
    auto* g = new StepGroup();
    g->engine = &engine;
    g->subscription = engine.OnAnimate().Subscribe([g](float dt) { g->Run(dt); });
    all.push_back(g);
    return *g;
  }

  void Run(float dt) {
    ++running;
    // Animators that wake during this step (made by an event handler) join from the next one.
    const size_t count = members.size();
    for (size_t i = 0; i < count; ++i) {
      if (Animator* a = members[i]; a != nullptr && a->isActiveAndEnabled()) a->AdvanceTime(dt);
    }
    for (size_t i = 0; i < count; ++i) {
      if (Animator* a = members[i]) a->RaiseEvents();
    }
    --running;
    Tidy();
  }

  void Remove(Animator* a) {
    auto it = std::find(members.begin(), members.end(), a);
    if (it != members.end()) *it = nullptr;
    if (running == 0) Tidy();
  }

  // Drops the places of animators that left; the group itself goes once nobody is left.
  void Tidy() {
    if (running > 0) return;
    std::erase(members, nullptr);
    if (!members.empty()) return;
    std::erase(All(), this);
    delete this;
  }
};

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
  queued_.reserve(kQueueReserve);
  raising_.reserve(kQueueReserve);
  SetController(std::move(controller));
}

Animator::~Animator() {
  Leave();
}

void Animator::Awake() {
  if (group_ != nullptr) return;
  group_ = &StepGroup::For(engine());
  group_->members.push_back(this);
}

void Animator::Leave() {
  if (group_ == nullptr) return;
  StepGroup* group = std::exchange(group_, nullptr);
  group->Remove(this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  values_.clear();
  queued_.clear();
  state_ = 0;
  time_ = 0;
  nextEvent_ = 0;
  if (!controller_) return;
  for (const auto& p : controller_->parameters()) {
    values_.push_back(p.type == AnimatorParameterType::Trigger ? 0.0f
                      : p.type == AnimatorParameterType::Bool  ? (IsOn(p.defaultValue) ? 1.0f : 0.0f)
                                                               : p.defaultValue);
  }
  Enter(controller_->defaultState());
}

int Animator::Slot(int id, AnimatorParameterType type, std::string_view call) const {
  const int index = controller_ ? controller_->ParameterIndex(id) : -1;
  if (index >= 0 && controller_->parameters()[static_cast<size_t>(index)].type == type) return index;
  if (std::find(warned_.begin(), warned_.end(), id) == warned_.end()) {
    warned_.push_back(id);
    const std::string_view graph = controller_ ? std::string_view(controller_->name()) : "no controller";
    if (index < 0) {
      Log::Warning("[ANIMATOR] {}: {} of parameter #{} that \"{}\" does not declare", node().name(), call, id,
                   graph);
    } else {
      Log::Warning("[ANIMATOR] {}: {} of \"{}\", which is not of that type", node().name(), call,
                   controller_->parameters()[static_cast<size_t>(index)].name);
    }
  }
  return -1;
}

void Animator::SetTrigger(int id) {
  if (int i = Slot(id, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
    values_[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(int id) {
  if (int i = Slot(id, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0) {
    values_[static_cast<size_t>(i)] = 0;
  }
}

bool Animator::IsTriggerSet(int id) const {
  const int i = controller_ ? controller_->ParameterIndex(id) : -1;
  return i >= 0 && controller_->parameters()[static_cast<size_t>(i)].type == AnimatorParameterType::Trigger &&
         IsOn(values_[static_cast<size_t>(i)]);
}

void Animator::SetBool(int id, bool value) {
  if (int i = Slot(id, AnimatorParameterType::Bool, "SetBool"); i >= 0) {
    values_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
  }
}

bool Animator::GetBool(int id) const {
  const int i = controller_ ? controller_->ParameterIndex(id) : -1;
  return i >= 0 && controller_->parameters()[static_cast<size_t>(i)].type == AnimatorParameterType::Bool &&
         IsOn(values_[static_cast<size_t>(i)]);
}

void Animator::SetFloat(int id, float value) {
  if (int i = Slot(id, AnimatorParameterType::Float, "SetFloat"); i >= 0)
    values_[static_cast<size_t>(i)] = value;
}

float Animator::GetFloat(int id) const {
  const int i = controller_ ? controller_->ParameterIndex(id) : -1;
  if (i < 0 || controller_->parameters()[static_cast<size_t>(i)].type != AnimatorParameterType::Float)
    return 0;
  return values_[static_cast<size_t>(i)];
}

void Animator::Play(int stateHash) {
  const int index = controller_ ? controller_->StateIndex(stateHash) : -1;
  if (index < 0) {
    Log::Warning("[ANIMATOR] {}: Play of state #{} that the graph does not hold", node().name(), stateHash);
    return;
  }
  Enter(index);
}

bool Animator::IsInState(int stateHash) const {
  return controller_ && state().hash == stateHash;
}

int Animator::currentStateHash() const {
  return controller_ ? state().hash : 0;
}

std::string_view Animator::currentStateName() const {
  return controller_ ? std::string_view(state().name) : std::string_view();
}

float Animator::normalizedTime() const {
  return controller_ ? static_cast<float>(time_ / state().clip.length) : 0.0f;
}

void Animator::SetEventReceiver(EventReceiver receiver) {
  if (raisingEvents_) {
    // The receiver running now may be the one replaced: swap it in once the events are out.
    pendingReceiver_ = std::move(receiver);
    receiverPending_ = true;
    return;
  }
  receiver_ = std::move(receiver);
}

void Animator::Advance(float dt) {
  AdvanceTime(dt);
  RaiseEvents();
}

double Animator::Rate() const {
  // Written so that NaN fails every comparison and plays as 0.
  auto nonNegative = [](double v) { return v > 0 ? v : 0.0; };
  double rate = nonNegative(speed) * state().speed;
  for (int p : state().speedParameters) rate *= nonNegative(values_[static_cast<size_t>(p)]);
  return rate;
}

void Animator::Enter(int index) {
  state_ = index;
  time_ = 0;
  nextEvent_ = 0;
  QueueEventsUpTo(0);
}

void Animator::QueueEventsUpTo(double time) {
  const auto& events = state().clip.events;
  while (nextEvent_ < events.size() && events[nextEvent_].time <= time + kTimeTolerance) {
    queued_.push_back(&events[nextEvent_]);
    ++nextEvent_;
  }
}

void Animator::AdvanceTime(float dt) {
  if (!controller_ || !(dt > 0)) {
    if (controller_) EvaluateTransitions();
    return;
  }
  double remaining = dt;  // seconds of game time still to play in this step
  bool ended = false;
  for (int hop = 0; hop < kMaxHops && remaining > 0; ++hop) {
    const AnimatorController::State& s = state();
    const double rate = Rate();
    if (rate <= 0) break;
    const double length = s.clip.length;
    const double to = time_ + remaining * rate;
    if (s.clip.loop) {
      // Each pass through the end raises the rest of the cycle, then the next cycle's start.
      time_ = to;
      for (int wrap = 0; wrap < kMaxHops && time_ >= length - kTimeTolerance; ++wrap) {
        QueueEventsUpTo(length);
        time_ = std::max(0.0, time_ - length);
        nextEvent_ = 0;
      }
      if (time_ >= length) time_ = std::fmod(time_, length);
      QueueEventsUpTo(time_);
      remaining = 0;
    } else if (to >= length - kTimeTolerance) {
      // The clip ends inside this step: its last events, then the next state with the time left over.
      QueueEventsUpTo(length);
      remaining = std::max(0.0, (to - length) / rate);
      ended = true;
      Enter(s.next);
    } else {
      time_ = to;
      QueueEventsUpTo(time_);
      remaining = 0;
    }
  }
  // A step whose clip ended takes no transition: the events that ended it (which clear the flags the
  // transitions test) act first, in this step's second pass.
  if (!ended) EvaluateTransitions();
}

bool Animator::EvaluateTransitions() {
  const auto& all = controller_->transitions();
  for (int t : state().transitions) {
    const AnimatorController::Transition& tr = all[static_cast<size_t>(t)];
    bool holds = true;
    for (const auto& c : tr.conditions) {
      const bool on = IsOn(values_[static_cast<size_t>(c.parameter)]);
      holds = c.type == AnimatorParameterType::Trigger ? on : on == c.value;
      if (!holds) break;
    }
    if (!holds) continue;
    for (const auto& c : tr.conditions) {
      if (c.type == AnimatorParameterType::Trigger) values_[static_cast<size_t>(c.parameter)] = 0;
    }
    Enter(tr.to);
    return true;
  }
  return false;
}

void Animator::RaiseEvents() {
  if (queued_.empty()) return;
  if (!isActiveAndEnabled() || !receiver_) {
    queued_.clear();  // nobody to hear them, and stale by the time anybody could
    return;
  }
  // Events queued while these are raised (a handler calls Play) wait for the next step. The controller
  // is held so a handler that swaps it cannot free the events being raised.
  raising_.swap(queued_);
  const std::shared_ptr<const AnimatorController> keep = controller_;
  raisingEvents_ = true;
  for (const AnimationEvent* event : raising_) receiver_(event->name);
  raisingEvents_ = false;
  raising_.clear();
  if (receiverPending_) {
    receiverPending_ = false;
    receiver_ = std::move(pendingReceiver_);
    pendingReceiver_ = nullptr;
  }
}

size_t Animator::jointCount() const {
  return controller_ ? controller_->joints().size() : 0;
}

void Animator::SamplePose(std::span<JointPose> out) const {
  if (controller_) state().clip.SamplePose(time_, out);
}

void Animator::Inspect(Inspector& inspector) const {
  if (!controller_) {
    inspector.Field("controller", nullptr);
    return;
  }
  inspector.Field("controller", controller_->name());
  inspector.Field("state", state().name);
  inspector.Field("time", time_);
  inspector.Field("speed", speed);
  nlohmann::ordered_json triggers = nlohmann::ordered_json::array();
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  const auto& parameters = controller_->parameters();
  for (size_t i = 0; i < parameters.size(); ++i) {
    switch (parameters[i].type) {
      case AnimatorParameterType::Trigger:
        if (IsOn(values_[i])) triggers.push_back(parameters[i].name);
        break;
      case AnimatorParameterType::Bool:
        values[parameters[i].name] = IsOn(values_[i]);
        break;
      case AnimatorParameterType::Float:
        values[parameters[i].name] = values_[i];
        break;
    }
  }
  inspector.Field("triggers", triggers);
  inspector.Field("parameters", values);
}

}  // namespace engine
