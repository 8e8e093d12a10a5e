/*
 * Turns a description full of names into a checked, read-only graph of indices, or into an error
 * text for the first problem met. The parameter and state tables are filled and sorted by hash
 * first, because everything after them resolves names through those tables. Clips, speeds and next
 * states follow, then the default state, and transitions last, each entered in the list of the
 * states it can leave. At play time the animator turns a hash into an index with the two lookups
 * at the end and otherwise follows indices.
 */
#include "engine/anim/animator_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool Finite(float v) {
  return std::isfinite(v);
}

std::string_view TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Trigger:
      return "trigger";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Float:
      return "float";
  }
  return "?";
}

// Checks one state's clip; empty when it is sound.
std::string CheckClip(const AnimatorState& state, size_t jointCount) {
  const AnimationClip& clip = state.clip;
  // The animator divides by the length and subtracts it at each wrap, so zero must not get
  // through.
  if (!Finite(clip.length) || clip.length <= 0) {
    return fmt::format("state \"{}\": the clip length must be above 0", state.name);
  }
  for (const AnimationEvent& event : clip.events) {
    if (event.name.empty()) return fmt::format("state \"{}\": an event has no name", state.name);
    // A looping clip's end is its next start: an event there would be raised twice at the wrap.
    const bool inside = Finite(event.time) && event.time >= 0 &&
                        (clip.loop ? event.time < clip.length : event.time <= clip.length);
    if (!inside) {
      return fmt::format("state \"{}\": event \"{}\" at {} s lies outside the {} of {} s", state.name,
                         event.name, event.time, clip.loop ? "looping clip" : "clip", clip.length);
    }
  }
  // Starting at 0 also rejects a negative first key; keys with equal times pass.
  float previous = 0;
  for (size_t i = 0; i < clip.keys.size(); ++i) {
    const PoseKey& key = clip.keys[i];
    if (!Finite(key.time) || key.time < previous || key.time > clip.length) {
      return fmt::format("state \"{}\": pose key {} at {} s is out of order or outside the clip", state.name,
                         i, key.time);
    }
    previous = key.time;
    // Joints are matched by position alone when two keys are blended, so every key needs the full
    // set.
    if (key.joints.size() != jointCount) {
      return fmt::format("state \"{}\": pose key {} has {} joints, the controller {}", state.name, i,
                         key.joints.size(), jointCount);
    }
    for (const JointPose& j : key.joints) {
      if (!Finite(j.x) || !Finite(j.y) || !Finite(j.rotation)) {
        return fmt::format("state \"{}\": pose key {} holds a value that is not a number", state.name, i);
      }
    }
  }
  // Speed 0 is allowed: the clip stands still and the state is left only by a transition or a Play
  // call.
  if (!Finite(state.speed) || state.speed < 0) {
    return fmt::format("state \"{}\": the speed must be 0 or more", state.name);
  }
  if (clip.loop && !state.next.empty()) {
    return fmt::format("state \"{}\": a looping clip never ends, so it cannot name a next state", state.name);
  }
  return {};
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Create(AnimatorControllerDesc desc,
                                                                     std::string& error) {
  // The constructor is private, so std::make_shared could not reach it.
  std::shared_ptr<AnimatorController> c(new AnimatorController());
  // Copied, not moved, because `fail` still reads desc.name for every later error.
  c->name_ = desc.name;
  c->joints_ = std::move(desc.joints);
  auto fail = [&](std::string what) -> std::shared_ptr<const AnimatorController> {
    error = fmt::format("animator controller \"{}\": {}", desc.name, what);
    return nullptr;
  };

  // Parameters, sorted by hash so that a call finds one by binary search without touching the heap.
  for (AnimatorParameter& p : desc.parameters) {
    if (p.name.empty()) return fail("a parameter has no name");
    if (!Finite(p.defaultValue))
      return fail(fmt::format("parameter \"{}\": default is not a number", p.name));
    // Braced initialisers run left to right, so the name is hashed before it is moved away. From
    // here on names are read from parameters_, not from the description.
    c->parameters_.push_back({StringToHash(p.name), p.type, p.defaultValue, std::move(p.name)});
  }
  std::sort(c->parameters_.begin(), c->parameters_.end(),
            [](const Parameter& a, const Parameter& b) { return a.hash < b.hash; });
  // Sorting puts equal hashes side by side, so comparing neighbours finds every clash.
  for (size_t i = 1; i < c->parameters_.size(); ++i) {
    const Parameter& a = c->parameters_[i - 1];
    const Parameter& b = c->parameters_[i];
    if (a.hash != b.hash) continue;
    if (a.name == b.name) return fail(fmt::format("parameter \"{}\" is declared twice", a.name));
    return fail(fmt::format("parameters \"{}\" and \"{}\" have the same hash", a.name, b.name));
  }

  // States, by name.
  for (size_t i = 0; i < desc.states.size(); ++i) {
    const AnimatorState& s = desc.states[i];
    if (s.name.empty()) return fail("a state has no name");
    // The index is the state's place in the description. states_ is filled in that same order
    // later, so a state can name a next state that comes after it.
    c->stateByHash_.emplace_back(StringToHash(s.name), static_cast<int>(i));
  }
  std::sort(c->stateByHash_.begin(), c->stateByHash_.end());
  for (size_t i = 1; i < c->stateByHash_.size(); ++i) {
    if (c->stateByHash_[i - 1].first != c->stateByHash_[i].first) continue;
    const std::string& a = desc.states[static_cast<size_t>(c->stateByHash_[i - 1].second)].name;
    const std::string& b = desc.states[static_cast<size_t>(c->stateByHash_[i].second)].name;
    if (a == b) return fail(fmt::format("state \"{}\" is declared twice", a));
    return fail(fmt::format("states \"{}\" and \"{}\" have the same hash", a, b));
  }
  if (desc.states.empty()) return fail("there are no states");

  auto stateIndex = [&](const std::string& name) { return c->StateIndex(StringToHash(name)); };
  // Leaves `type` untouched for an unknown name, so callers test the index first.
  auto parameterOf = [&](const std::string& name, AnimatorParameterType* type) {
    const int index = c->ParameterIndex(StringToHash(name));
    if (index >= 0) *type = c->parameters_[static_cast<size_t>(index)].type;
    return index;
  };

  for (AnimatorState& s : desc.states) {
    if (std::string problem = CheckClip(s, c->joints_.size()); !problem.empty()) return fail(problem);
    // The animator walks events with a single forward cursor and needs them by time. The clip
    // check comes first because a NaN time would break the ordering the sort relies on.
    std::stable_sort(s.clip.events.begin(), s.clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    State state{s.name, StringToHash(s.name), std::move(s.clip), s.speed, {}, -1, {}};
    for (const std::string& name : s.speedParameters) {
      AnimatorParameterType type{};
      const int index = parameterOf(name, &type);
      if (index < 0 || type != AnimatorParameterType::Float) {
        return fail(
            fmt::format("state \"{}\": speed parameter \"{}\" is not a declared float", s.name, name));
      }
      // A name listed twice is kept twice and multiplies the rate twice: a value of 0.5 then gives
      // 0.25.
      state.speedParameters.push_back(index);
    }
    if (!state.clip.loop) {
      state.next = s.next.empty() ? -2 : stateIndex(s.next);  // -2: the default state, once it is known
      if (state.next == -1)
        return fail(fmt::format("state \"{}\": next state \"{}\" is unknown", s.name, s.next));
    }
    c->states_.push_back(std::move(state));
  }

  // Without a name the first state listed is the default.
  c->defaultState_ = desc.defaultState.empty() ? 0 : stateIndex(desc.defaultState);
  if (c->defaultState_ < 0) return fail(fmt::format("default state \"{}\" is unknown", desc.defaultState));
  // Looping states keep -1, as nothing follows them.
  for (State& s : c->states_) {
    if (s.next == -2) s.next = c->defaultState_;
  }

  for (size_t t = 0; t < desc.transitions.size(); ++t) {
    const AnimatorTransition& tr = desc.transitions[t];
    const std::string where = fmt::format("transition {} (to \"{}\")", t, tr.to);
    Transition resolved{stateIndex(tr.to), {}};
    if (resolved.to < 0) return fail(fmt::format("{}: the state is unknown", where));
    // With no condition to fail, the transition would count as holding in every step.
    if (tr.conditions.empty()) return fail(fmt::format("{}: it has no condition", where));
    for (const AnimatorCondition& cond : tr.conditions) {
      AnimatorParameterType type{};
      const int index = parameterOf(cond.parameter, &type);
      if (index < 0) return fail(fmt::format("{}: parameter \"{}\" is not declared", where, cond.parameter));
      if (type == AnimatorParameterType::Float) {
        return fail(fmt::format("{}: \"{}\" is a {}; conditions take triggers and bools", where,
                                cond.parameter, TypeName(type)));
      }
      // The value matters for bools only; a trigger condition just asks whether the trigger is
      // set.
      resolved.conditions.push_back({index, type, cond.value});
    }
    // The index this transition gets when it is appended at the end of the pass. Indices therefore
    // enter each state's list in rising order, which is the priority order the animator tries them
    // in.
    const int self = static_cast<int>(c->transitions_.size());
    if (tr.from.empty()) {
      // From any state, but never into the one already playing: a held bool would restart it every step.
      for (size_t s = 0; s < c->states_.size(); ++s) {
        // With states 0, 1 and 2 and target 1, the transition goes into the lists of 0 and 2.
        if (static_cast<int>(s) != resolved.to) c->states_[s].transitions.push_back(self);
      }
    } else {
      // A source named explicitly may be the target itself, which restarts that state when the
      // transition fires.
      for (const std::string& from : tr.from) {
        const int s = stateIndex(from);
        if (s < 0) return fail(fmt::format("{}: source state \"{}\" is unknown", where, from));
        auto& list = c->states_[static_cast<size_t>(s)].transitions;
        // A source state named twice gets the transition once.
        if (std::find(list.begin(), list.end(), self) == list.end()) list.push_back(self);
      }
    }
    c->transitions_.push_back(std::move(resolved));
  }
  return c;
}

int AnimatorController::ParameterIndex(int hash) const {
  // Hashes are unique after Create, so the first entry not below `hash` is the match or there is
  // none.
  auto it = std::lower_bound(parameters_.begin(), parameters_.end(), hash,
                             [](const Parameter& p, int h) { return p.hash < h; });
  return it != parameters_.end() && it->hash == hash ? static_cast<int>(it - parameters_.begin()) : -1;
}

int AnimatorController::StateIndex(int hash) const {
  // Stored indices start at 0, so (hash, -1) sorts just before the entry with that hash: searching
  // for (7, -1) lands on (7, 0) or (7, 4), whichever is stored.
  auto it = std::lower_bound(stateByHash_.begin(), stateByHash_.end(), std::pair<int, int>(hash, -1));
  return it != stateByHash_.end() && it->first == hash ? it->second : -1;
}

}  // namespace engine
