// The animation step: fighters that attack without pause (so every frame evaluates transitions, passes
// clip events and raises them), and sampling a pose for drawing. Steady state allocates nothing.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "bench/alloc_counter.h"
#include "engine/anim/animator.h"
#include "engine/loop/engine.h"

namespace {

constexpr int kJoints = 7;

// Shaped like a fighter's graph: an idle that some twenty triggers lead out of, three attacks with a
// start, a hit and an end, and a return clip that any state reaches through a bool.
std::shared_ptr<const engine::AnimatorController> FighterGraph() {
  engine::AnimatorControllerDesc d;
  d.name = "Bench";
  for (int j = 0; j < kJoints; ++j) d.joints.push_back("joint" + std::to_string(j));
  using T = engine::AnimatorParameterType;
  d.parameters.push_back({"ToIdle_b", T::Bool, 0});
  d.parameters.push_back({"AnimSpeedMultiplier", T::Float, 1});
  auto keys = [](float length) {
    std::vector<engine::PoseKey> k;
    for (float t : {0.0f, length * 0.3f, length * 0.6f, length}) {
      k.push_back({t, std::vector<engine::JointPose>(kJoints, engine::JointPose{t, 2 * t, 90 * t})});
    }
    return k;
  };
  engine::AnimatorState idle{"Idle", {1.2f, true, {}, keys(1.2f)}, 1, {"AnimSpeedMultiplier"}, {}};
  d.states.push_back(idle);
  d.states.push_back({"ToIdle", {0.1f, false, {{0.1f, "AllFalse"}}, keys(0.1f)}, 1, {}, {}});
  d.transitions.push_back({{}, "ToIdle", {{"ToIdle_b", true}}});
  for (int k = 0; k < 20; ++k) {
    const std::string name = "Action" + std::to_string(k);
    d.parameters.push_back({name + "_t", T::Trigger, 0});
    const float length = 0.4f + 0.01f * static_cast<float>(k);
    d.states.push_back(
        {name,
         {length, false, {{0, "IsAttackTrue"}, {0.22f, "AttackFun"}, {length, "AllFalse"}}, keys(length)},
         1,
         {"AnimSpeedMultiplier"},
         {}});
    d.transitions.push_back({{"Idle"}, name, {{name + "_t", true}}});
  }
  std::string error;
  auto c = engine::AnimatorController::Create(std::move(d), error);
  if (!c) throw std::runtime_error(error);
  return c;
}

// N fighters, each starting its next attack (the last one of the twenty) as soon as the last ends.
void BM_AnimationStep(benchmark::State& state) {
  engine::Engine e;
  const auto graph = FighterGraph();
  const int attack = engine::Animator::StringToHash("Action19_t");
  int blows = 0;
  for (int i = 0; i < state.range(0); ++i) {
    auto& a = e.CreateNode("fighter").AddComponent<engine::Animator>(graph);
    a.SetEventReceiver([&a, &blows, attack](std::string_view ev) {
      if (ev == "AttackFun") ++blows;
      if (ev == "AllFalse") a.SetTrigger(attack);
    });
    a.SetTrigger(attack);
  }
  e.RunFrames(120);  // warm: every queue has grown to what a step needs
  bench::AllocationReport report(state);
  for (auto _ : state) e.Step();
  benchmark::DoNotOptimize(blows);
}
BENCHMARK(BM_AnimationStep)->Arg(2)->Arg(100);

void BM_SamplePose(benchmark::State& state) {
  engine::Engine e;
  auto& a = e.CreateNode("fighter").AddComponent<engine::Animator>(FighterGraph());
  a.Advance(0.5f);
  engine::JointPose pose[kJoints];
  bench::AllocationReport report(state);
  for (auto _ : state) {
    a.SamplePose(pose);
    benchmark::DoNotOptimize(pose);
  }
}
BENCHMARK(BM_SamplePose);

}  // namespace
