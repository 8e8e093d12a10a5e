#pragma once
// The state graph an Animator plays, shared by every animator of one kind of fighter: the parameters
// (triggers, booleans, floats), one clip per state, and the transitions that triggers and booleans fire.
// Built once from a description (names everywhere, as content writes them) and checked as a whole, so a
// bad name or time is an error at start-up, never a surprise in the middle of a fight.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace engine {

enum class AnimatorParameterType { Trigger, Bool, Float };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float defaultValue = 0;  // a bool's default is `defaultValue != 0`; triggers start unset
};

// A trigger condition holds while the trigger is set (and consumes it when its transition fires); a bool
// condition holds while the bool equals `value`. Floats drive speeds, not transitions.
struct AnimatorCondition {
  std::string parameter;
  bool value = true;
};

struct AnimatorTransition {
  std::vector<std::string> from;  // empty: from any state other than `to`
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold; at least one
};

struct AnimatorState {
  std::string name;
  AnimationClip clip;
  float speed = 1;
  // Float parameters the state's speed is multiplied by ("AnimSpeedMultiplier").
  std::vector<std::string> speedParameters;
  // Where the state goes when its clip ends; empty: the default state. Looping states never end.
  std::string next;
};

struct AnimatorControllerDesc {
  std::string name;
  std::vector<std::string> joints;  // the pose keys' joints, in order
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::string defaultState;
  // In priority order: the first one whose conditions hold fires.
  std::vector<AnimatorTransition> transitions;
};

class AnimatorController {
 public:
  // A parameter or state name as the animator's calls take it. FNV-1a, so names can be hashed at compile
  // time into class-wide constants and the fight never hashes a text.
  static constexpr int StringToHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 16777619u;
    }
    return static_cast<int>(hash);
  }

  // Null with `error` saying what is wrong (and where) when a name is unknown or repeated, two names hash
  // alike, a time lies outside its clip, keys are out of order or miss joints, or a speed is negative.
  static std::shared_ptr<const AnimatorController> Create(AnimatorControllerDesc desc, std::string& error);

  struct Parameter {
    int hash;
    AnimatorParameterType type;
    float defaultValue;
    std::string name;
  };
  struct Condition {
    int parameter;  // index into parameters()
    AnimatorParameterType type;
    bool value;
  };
  struct Transition {
    int to;  // state index
    std::vector<Condition> conditions;
  };
  struct State {
    std::string name;
    int hash;
    AnimationClip clip;
    float speed;
    std::vector<int> speedParameters;  // indices into parameters()
    int next;                          // state index, -1 for looping clips
    std::vector<int> transitions;      // indices into transitions(), in priority order
  };

  const std::string& name() const { return name_; }
  const std::vector<std::string>& joints() const { return joints_; }
  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<State>& states() const { return states_; }
  const std::vector<Transition>& transitions() const { return transitions_; }
  int defaultState() const { return defaultState_; }

  // -1 when there is none by that hash.
  int ParameterIndex(int hash) const;
  int StateIndex(int hash) const;

 private:
  AnimatorController() = default;

  std::string name_;
  std::vector<std::string> joints_;
  std::vector<Parameter> parameters_;  // sorted by hash
  std::vector<State> states_;          // in the description's order
  std::vector<Transition> transitions_;
  std::vector<std::pair<int, int>> stateByHash_;  // (hash, index), sorted
  int defaultState_ = 0;
};

}  // namespace engine
