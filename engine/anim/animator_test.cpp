#include "engine/anim/animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/loop/engine.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr int kAttack = Animator::StringToHash("Attack_t");
constexpr int kGuard = Animator::StringToHash("Guard_t");
constexpr int kLower = Animator::StringToHash("Lower_t");
constexpr int kHit = Animator::StringToHash("Hit_t");
constexpr int kToIdle = Animator::StringToHash("ToIdle_b");
constexpr int kMultiplier = Animator::StringToHash("AnimSpeedMultiplier");
constexpr int kIdleState = Animator::StringToHash("Idle");
constexpr int kAttackState = Animator::StringToHash("Attack");

AnimatorState State(std::string name, float length, bool loop, std::vector<AnimationEvent> events,
                    std::string next = {}) {
  AnimatorState s;
  s.name = std::move(name);
  s.clip.length = length;
  s.clip.loop = loop;
  s.clip.events = std::move(events);
  s.next = std::move(next);
  return s;
}

AnimatorTransition On(std::vector<std::string> from, std::string to, std::string parameter,
                      bool value = true) {
  return {std::move(from), std::move(to), {{std::move(parameter), value}}};
}

// A small fighter: an attack with a hit in its middle, a guard that is raised, held and lowered, a
// flinch that can restart itself, and the bool that sends any state back through a short return clip.
AnimatorControllerDesc FighterDesc() {
  AnimatorControllerDesc d;
  d.name = "Fighter";
  d.joints = {"body", "arm"};
  using T = AnimatorParameterType;
  d.parameters = {{"Attack_t", T::Trigger, 0}, {"Guard_t", T::Trigger, 0},
                  {"Lower_t", T::Trigger, 0},  {"Hit_t", T::Trigger, 0},
                  {"ToIdle_b", T::Bool, 0},    {"AnimSpeedMultiplier", T::Float, 1}};
  d.states = {
      State("Idle", 1.0f, true, {}),
      State("Attack", 0.5f, false, {{0.25f, "Hit"}, {0, "Start"}, {0.5f, "End"}}),
      State("Raise", 0.1f, false, {{0, "GuardUp"}}, "Hold"),
      State("Hold", 0.5f, true, {{0, "HoldTick"}, {0.25f, "HoldHalf"}}),
      State("Lower", 0.2f, false, {{0.2f, "GuardDown"}}),
      State("Hurt", 0.3f, false, {{0, "Flinch"}}),
      State("ToIdle", 0.1f, false, {{0.1f, "AllFalse"}}),
  };
  d.states[1].speedParameters = {"AnimSpeedMultiplier"};
  d.states[1].clip.keys = {
      {0, {{0, 0, 0}, {0, 0, 0}}}, {0.25f, {{0, 0, 0}, {10, 20, 90}}}, {0.5f, {{0, 0, 0}, {0, 0, 0}}}};
  d.defaultState = "Idle";
  d.transitions = {
      On({}, "ToIdle", "ToIdle_b"),          On({"Idle"}, "Attack", "Attack_t"),
      On({"Idle"}, "Raise", "Guard_t"),      On({"Raise", "Hold"}, "Lower", "Lower_t"),
      On({"Idle", "Hurt"}, "Hurt", "Hit_t"),
  };
  return d;
}

std::shared_ptr<const AnimatorController> Fighter() {
  std::string error;
  auto controller = AnimatorController::Create(FighterDesc(), error);
  EXPECT_NE(controller, nullptr) << error;
  return controller;
}

// One event as heard: its name and the frame it arrived in.
struct Heard {
  std::string name;
  uint64_t frame;
  friend bool operator==(const Heard&, const Heard&) = default;
};

struct AnimatorFixture : ::testing::Test {
  Engine engine;
  std::shared_ptr<const AnimatorController> controller = Fighter();

  Animator& Make(const std::string& name, std::vector<Heard>& heard) {
    auto& a = engine.CreateNode(name).AddComponent<Animator>(controller);
    a.SetEventReceiver([this, &heard](std::string_view e) { heard.push_back({std::string(e), Frame()}); });
    return a;
  }
  uint64_t Frame() const { return engine.clock().frameCount; }
  std::vector<std::string> Names(const std::vector<Heard>& heard) {
    std::vector<std::string> names;
    for (const Heard& h : heard) names.push_back(h.name);
    return names;
  }
};

// Frames after the one that takes the transition until clip time `t` is reached at `rate` clip seconds
// per game second: the first frame whose game time is at least the start plus t / rate.
uint64_t FramesUntil(double t, double dt, double rate) {
  return static_cast<uint64_t>(std::ceil(t / (dt * rate) - 1e-6));
}

struct TimingCase {
  int fps;
  float speed;
  float multiplier;
};

class EventTiming : public AnimatorFixture, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(EventTiming, EventsArriveInTheFirstFrameAtOrAfterTheirScaledTimeAndTheClipReturnsToIdle) {
  const TimingCase c = GetParam();
  const double dt = 1.0 / c.fps;
  engine.SetFixedStep(dt);
  std::vector<Heard> heard;
  Animator& a = Make("fighter", heard);
  a.speed = c.speed;
  a.SetFloat(kMultiplier, c.multiplier);
  engine.RunFrames(3);  // mid-game, not at time 0

  a.SetTrigger(kAttack);
  engine.Step();
  const uint64_t start = Frame();
  const double rate = static_cast<double>(c.speed) * c.multiplier;
  const uint64_t hitFrame = start + FramesUntil(0.25, dt, rate);
  const uint64_t endFrame = start + FramesUntil(0.5, dt, rate);
  while (Frame() < endFrame) {
    EXPECT_TRUE(a.IsInState(kAttackState)) << "frame " << Frame();
    engine.Step();
  }
  EXPECT_TRUE(a.IsInState(kIdleState));
  EXPECT_THAT(heard, ElementsAre(Heard{"Start", start}, Heard{"Hit", hitFrame}, Heard{"End", endFrame}));
  EXPECT_FALSE(a.IsTriggerSet(kAttack));
}

INSTANTIATE_TEST_SUITE_P(FrameRatesAndSpeeds, EventTiming,
                         ::testing::Values(TimingCase{60, 1, 1}, TimingCase{30, 1, 1}, TimingCase{144, 1, 1},
                                           TimingCase{7, 1, 1},  // one step passes two events
                                           TimingCase{60, 2, 1}, TimingCase{60, 0.5f, 1},
                                           TimingCase{60, 1, 0.5f}, TimingCase{60, 1.3f, 1.5f}));

TEST_F(AnimatorFixture, SpeedChangesMidClipAndAFrozenClipStillRaisesItsStart) {
  std::vector<Heard> heard;
  Animator& a = Make("fighter", heard);
  a.SetFloat(kMultiplier, 0);  // frozen before it starts, as a tutorial holds a swing
  a.SetTrigger(kAttack);
  engine.Step();
  const uint64_t start = Frame();
  engine.RunFrames(120);
  EXPECT_THAT(Names(heard), ElementsAre("Start"));
  EXPECT_EQ(a.stateTime(), 0);

  a.SetFloat(kMultiplier, 1);
  engine.RunFrames(6);  // 0.1 s of clip
  a.speed = 0.5f;       // the 0.15 s left to the hit now take 0.3 s: 18 frames
  engine.RunFrames(18);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1], (Heard{"Hit", start + 120 + 24}));

  a.speed = -1;  // reads as 0
  engine.RunFrames(30);
  EXPECT_EQ(heard.size(), 2u);
  a.speed = std::nanf("");
  engine.RunFrames(30);
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(AnimatorFixture, ATriggerNoTransitionTakesStaysSetUntilOneDoesOrItIsReset) {
  std::vector<Heard> heard;
  Animator& a = Make("fighter", heard);
  a.SetTrigger(kAttack);
  a.SetTrigger(kAttack);  // set twice before a step: still one attack
  engine.Step();
  a.SetTrigger(kGuard);  // the guard starts only from idle: it waits through the attack
  engine.RunFrames(30);
  EXPECT_TRUE(a.IsTriggerSet(kGuard));
  EXPECT_FALSE(a.IsTriggerSet(kAttack));
  EXPECT_EQ(a.currentStateName(), "Idle");  // the attack ended this frame; no transition in that step
  engine.Step();
  EXPECT_EQ(a.currentStateName(), "Raise");
  EXPECT_FALSE(a.IsTriggerSet(kGuard));
  engine.RunFrames(60);
  EXPECT_EQ(a.currentStateName(), "Hold");  // the guard's clip went on to its held loop, not to idle

  a.SetTrigger(kAttack);  // no attack from the guard: pending, then withdrawn
  engine.RunFrames(5);
  EXPECT_TRUE(a.IsTriggerSet(kAttack));
  a.ResetTrigger(kAttack);
  a.SetTrigger(kLower);
  engine.RunFrames(30);
  EXPECT_EQ(a.currentStateName(), "Idle");
  engine.RunFrames(60);
  EXPECT_EQ(a.currentStateName(), "Idle");
  EXPECT_EQ(std::count(heard.begin(), heard.end(), Heard{"Start", 1}), 1);
  EXPECT_EQ(heard.back().name, "GuardDown");
}

TEST_F(AnimatorFixture, ATransitionFromAStateToItselfRestartsItButAnyStateNeverReentersTheTarget) {
  std::vector<Heard> heard;
  Animator& a = Make("fighter", heard);
  a.SetTrigger(kHit);
  engine.RunFrames(10);
  a.SetTrigger(kHit);  // listed from the flinch itself: it starts over
  engine.Step();
  EXPECT_EQ(a.currentStateName(), "Hurt");
  EXPECT_EQ(a.stateTime(), 0);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), Heard{"Flinch", Frame()}), 1);

  a.SetBool(kToIdle, true);  // held on: the return clip plays once, not every step
  engine.Step();
  EXPECT_EQ(a.currentStateName(), "ToIdle");
  engine.RunFrames(5);
  EXPECT_EQ(a.currentStateName(), "ToIdle");
  EXPECT_GT(a.stateTime(), 0.05);
}

TEST_F(AnimatorFixture, EventsOfOneStepArriveInTimeOrderAcrossLoopsAndClipEnds) {
  std::vector<Heard> heard;
  Animator& a = Make("fighter", heard);
  a.SetTrigger(kGuard);
  a.Advance(0);  // takes the guard at once: GuardUp
  // 0.1 s of raise, then the hold loop twice over (its tick and half each time) and 0.1 s more.
  a.Advance(1.2f);
  EXPECT_THAT(Names(heard),
              ElementsAre("GuardUp", "HoldTick", "HoldHalf", "HoldTick", "HoldHalf", "HoldTick"));
  EXPECT_NEAR(a.stateTime(), 0.1, 1e-5);

  heard.clear();
  a.SetTrigger(kLower);
  a.Advance(0);
  a.SetTrigger(kAttack);
  a.Advance(0.25f);  // the lowering ends at 0.2 s; the idle it returns to takes no trigger in that step
  a.Advance(0.3f);   // the attack starts at the end of this step
  a.Advance(0.3f);
  a.Advance(0.3f);
  EXPECT_THAT(Names(heard), ElementsAre("GuardDown", "Start", "Hit", "End"));
}

TEST_F(AnimatorFixture, EveryAnimatorSeesTheParametersOfTheFrameWhateverTheOrder) {
  // The animator made first ends a clip whose event clears the other's bool and fires the other's
  // trigger; the other still sees the bool as it was when the step began, and the trigger next step.
  for (bool clearerFirst : {true, false}) {
    SCOPED_TRACE(clearerFirst ? "clearer first" : "clearer last");
    Engine e;
    std::vector<std::string> heard;
    auto make = [&](const char* name) -> Animator& {
      return e.CreateNode(name).AddComponent<Animator>(controller);
    };
    Animator* clearer = nullptr;
    Animator* other = nullptr;
    if (clearerFirst) {
      clearer = &make("clearer");
      other = &make("other");
    } else {
      other = &make("other");
      clearer = &make("clearer");
    }
    clearer->SetEventReceiver([&](std::string_view ev) {
      if (ev == "End") {
        other->SetBool(kToIdle, false);
        other->SetTrigger(kHit);
      }
    });
    other->SetEventReceiver([&](std::string_view ev) { heard.emplace_back(ev); });
    clearer->SetTrigger(kAttack);
    e.RunFrames(30);  // the attack ends in frame 31 (30 frames after the one that took it)
    other->SetBool(kToIdle, true);
    e.Step();
    EXPECT_EQ(other->currentStateName(), "ToIdle");
    EXPECT_FALSE(other->GetBool(kToIdle));
    EXPECT_TRUE(other->IsTriggerSet(kHit));
    e.RunFrames(6);  // the return clip ends; its last step takes no transition
    EXPECT_EQ(other->currentStateName(), "Idle");
    e.Step();
    EXPECT_EQ(other->currentStateName(), "Hurt");
    EXPECT_THAT(heard, ElementsAre("AllFalse", "Flinch"));
  }
}

TEST_F(AnimatorFixture, AnimatorsMadeDestroyedOrHiddenByAnEventAreSafe) {
  std::vector<Heard> heard, victimHeard, lateHeard;
  Animator& a = Make("killer", heard);
  Animator& victim = Make("victim", victimHeard);
  Node& hidden = engine.CreateNode("hidden");
  Animator& shy = hidden.AddComponent<Animator>(controller);
  std::vector<Heard> shyHeard;
  shy.SetEventReceiver([&](std::string_view e) { shyHeard.push_back({std::string(e), Frame()}); });
  Animator* late = nullptr;
  a.SetEventReceiver([&](std::string_view e) {
    if (e != "Hit") return;
    victim.node().Destroy();  // its events of this step are not raised
    late = &engine.CreateNode("late").AddComponent<Animator>(controller);
    late->SetEventReceiver([&](std::string_view ev) { lateHeard.push_back({std::string(ev), Frame()}); });
    late->SetTrigger(kHit);
  });
  engine.Step();
  a.SetTrigger(kAttack);
  victim.SetTrigger(kAttack);
  shy.SetTrigger(kAttack);
  hidden.SetActive(false);  // a hidden animator stands still and raises nothing
  engine.Step();
  const uint64_t start = Frame();
  engine.RunFrames(15);  // both hit in this frame; the killer's handler runs first
  EXPECT_THAT(victimHeard, ElementsAre(Heard{"Start", start}));
  ASSERT_NE(late, nullptr);
  EXPECT_TRUE(lateHeard.empty());
  engine.Step();  // the new one joins the next step
  EXPECT_THAT(lateHeard, ElementsAre(Heard{"Flinch", Frame()}));
  EXPECT_TRUE(shyHeard.empty());
  EXPECT_EQ(shy.currentStateName(), "Idle");
  hidden.SetActive(true);
  engine.Step();
  EXPECT_EQ(shy.currentStateName(), "Attack");
}

TEST_F(AnimatorFixture, UnknownParametersWarnOnceAndChangeNothing) {
  LogCapture log;
  std::vector<Heard> heard;
  Animator& a = Make("fighter", heard);
  for (int i = 0; i < 3; ++i) a.SetTrigger("Jump_t");
  a.SetBool(kAttack, true);  // a trigger set as a bool
  a.SetFloat("ToIdle_b", 2);
  engine.RunFrames(2);
  EXPECT_EQ(log.Count("[ANIMATOR] fighter: SetTrigger of parameter #"), 1u);
  EXPECT_TRUE(log.Contains("SetBool of \"Attack_t\", which is not of that type"));
  EXPECT_TRUE(log.Contains("SetFloat of \"ToIdle_b\""));
  EXPECT_FALSE(a.IsTriggerSet(kAttack));
  EXPECT_FALSE(a.GetBool(kToIdle));
  EXPECT_EQ(a.currentStateName(), "Idle");

  Animator& bare = engine.CreateNode("bare").AddComponent<Animator>();
  bare.SetTrigger(kAttack);
  bare.Play(kAttackState);
  engine.Step();
  EXPECT_EQ(bare.currentStateName(), "");
  EXPECT_EQ(bare.jointCount(), 0u);
}

TEST_F(AnimatorFixture, PlayJumpsToAStateAndThePoseFollowsTheClip) {
  std::vector<Heard> heard;
  Animator& a = Make("fighter", heard);
  a.Play(kAttackState);
  EXPECT_TRUE(a.IsInState(kAttackState));
  std::vector<JointPose> pose(a.jointCount());
  a.SamplePose(pose);
  EXPECT_EQ(pose[1], (JointPose{0, 0, 0}));
  a.Advance(0.125f);
  a.SamplePose(pose);
  EXPECT_EQ(pose[1], (JointPose{5, 10, 45}));
  EXPECT_FLOAT_EQ(a.normalizedTime(), 0.25f);
  a.Advance(0.125f);
  a.SamplePose(pose);
  EXPECT_EQ(pose[1], (JointPose{10, 20, 90}));
  EXPECT_THAT(Names(heard), ElementsAre("Start", "Hit"));
}

TEST(AnimationClip, PoseHoldsBeforeTheFirstAndAfterTheLastKey) {
  AnimationClip clip;
  clip.length = 1;
  clip.keys = {{0.25f, {{1, 1, 10}}}, {0.75f, {{3, -1, 30}}}};
  JointPose out[2] = {{7, 7, 7}, {7, 7, 7}};
  clip.SamplePose(0, out);
  EXPECT_EQ(out[0], (JointPose{1, 1, 10}));
  EXPECT_EQ(out[1], (JointPose{7, 7, 7}));  // beyond the keys' joints: untouched
  clip.SamplePose(0.5, out);
  EXPECT_EQ(out[0], (JointPose{2, 0, 20}));
  clip.SamplePose(0.9, out);
  EXPECT_EQ(out[0], (JointPose{3, -1, 30}));
}

struct BadGraph {
  const char* what;
  std::function<void(AnimatorControllerDesc&)> spoil;
  const char* message;
};

TEST(AnimatorController, ABadGraphIsRefusedWithWhatIsWrong) {
  const BadGraph cases[] = {
      {"unknown target", [](auto& d) { d.transitions[1].to = "Fly"; },
       "transition 1 (to \"Fly\"): the state is unknown"},
      {"unknown source", [](auto& d) { d.transitions[1].from = {"Sleep"}; },
       "source state \"Sleep\" is unknown"},
      {"unknown next", [](auto& d) { d.states[2].next = "Nowhere"; },
       "state \"Raise\": next state \"Nowhere\""},
      {"unknown default", [](auto& d) { d.defaultState = "Lobby"; }, "default state \"Lobby\" is unknown"},
      {"undeclared condition", [](auto& d) { d.transitions[2].conditions[0].parameter = "Guard"; },
       "parameter \"Guard\" is not declared"},
      {"float condition", [](auto& d) { d.transitions[2].conditions[0].parameter = "AnimSpeedMultiplier"; },
       "conditions take triggers and bools"},
      {"no condition", [](auto& d) { d.transitions[0].conditions.clear(); }, "it has no condition"},
      {"speed by a bool", [](auto& d) { d.states[0].speedParameters = {"ToIdle_b"}; },
       "speed parameter \"ToIdle_b\" is not a declared float"},
      {"state twice", [](auto& d) { d.states[3].name = "Idle"; }, "state \"Idle\" is declared twice"},
      {"parameter twice", [](auto& d) { d.parameters[1].name = "Attack_t"; },
       "parameter \"Attack_t\" is declared twice"},
      {"event past the end", [](auto& d) { d.states[1].clip.events[0].time = 0.6f; },
       "event \"Hit\" at 0.6 s lies outside the clip of 0.5 s"},
      {"event at a loop's end", [](auto& d) { d.states[3].clip.events[0].time = 0.5f; }, "looping clip"},
      {"nameless event", [](auto& d) { d.states[1].clip.events[0].name.clear(); }, "an event has no name"},
      {"keys out of order", [](auto& d) { d.states[1].clip.keys[2].time = 0.1f; }, "pose key 2 at 0.1 s"},
      {"key short of a joint", [](auto& d) { d.states[1].clip.keys[0].joints.pop_back(); },
       "pose key 0 has 1 joints, the controller 2"},
      {"empty clip", [](auto& d) { d.states[5].clip.length = 0; }, "state \"Hurt\": the clip length"},
      {"backwards speed", [](auto& d) { d.states[5].speed = -1; }, "the speed must be 0 or more"},
      {"looping with a next", [](auto& d) { d.states[3].next = "Idle"; }, "a looping clip never ends"},
      {"no states",
       [](auto& d) {
         d.states.clear();
         d.transitions.clear();
       },
       "there are no states"},
  };
  for (const BadGraph& c : cases) {
    SCOPED_TRACE(c.what);
    AnimatorControllerDesc d = FighterDesc();
    c.spoil(d);
    std::string error;
    EXPECT_EQ(AnimatorController::Create(std::move(d), error), nullptr);
    EXPECT_THAT(error, HasSubstr("animator controller \"Fighter\": "));
    EXPECT_THAT(error, HasSubstr(c.message));
  }
}

TEST(AnimatorController, HashesAreFixedAtCompileTimeAndEventsSortedByTime) {
  static_assert(Animator::StringToHash("") == static_cast<int>(2166136261u));
  static_assert(Animator::StringToHash("Hit_t") != Animator::StringToHash("Hit_b"));
  const auto c = Fighter();
  const auto& attack = c->states()[static_cast<size_t>(c->StateIndex(kAttackState))];
  ASSERT_EQ(attack.clip.events.size(), 3u);
  EXPECT_EQ(attack.clip.events[0].name, "Start");
  EXPECT_EQ(attack.clip.events[2].name, "End");
  EXPECT_EQ(c->ParameterIndex(Animator::StringToHash("Nope")), -1);
}

}  // namespace
}  // namespace engine
