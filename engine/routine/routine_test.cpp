/*
 * Checks when routines and delayed calls run, by driving a real engine in fixed steps and
 * comparing what ran with frame numbers worked out by hand. A test starts work through a recorder
 * behaviour, runs some frames, may stop, fire or destroy something in between, and then looks at
 * counters or recorded steps. Lambdas with captures are kept in named locals, because a coroutine
 * reaches its captures through the lambda object, which must still exist whenever the routine
 * resumes.
 */
#include "engine/routine/routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/loop/engine.h"

namespace engine {
namespace {

// A behaviour that records what its routines did, with the frame number of each step.
struct Recorder : Behaviour {
  std::vector<std::string> steps;
  // Joins label and frame number, so "begin" marked in frame 0 is stored as "begin@0".
  void Mark(const std::string& what) {
    steps.push_back(what + "@" + std::to_string(engine().clock().frameCount));
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  Engine engine;
  Recorder* rec = nullptr;
  void SetUp() override {
    // Frame n then stands at t = n * 0.1, and whatever starts before the first run belongs to
    // frame 0.
    engine.SetFixedStep(0.1);
    rec = &engine.CreateNode("rec").AddComponent<Recorder>();
  }
};

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWaitThenResumesInTheFirstFrameAtOrPastTheTime) {
  auto routine = [](Recorder* r) -> Routine {
    r->Mark("begin");
    co_await WaitForSeconds(
        0.3);  // started at t=0: due at 0.3, frame 3 (0.1 * 3 in doubles is 0.30000000000000004)
    r->Mark("after 0.3");
    co_await WaitForSeconds(0.25);  // started at t=0.3: due 0.55, first frame at or past it is 6 (t=0.6)
    r->Mark("after 0.25");
    co_await WaitForSeconds(0);  // never in the same frame
    r->Mark("after 0");
  };
  rec->StartCoroutine(routine(rec));
  EXPECT_EQ(rec->steps, (std::vector<std::string>{"begin@0"}));
  engine.RunFrames(8);
  EXPECT_EQ(rec->steps, (std::vector<std::string>{"begin@0", "after 0.3@3", "after 0.25@6", "after 0@7"}));
}

// A running sum of 1/60 steps can land a hair below a whole second. The scheduler's tolerance of
// 1e-9 still counts that as due; without it a wait could slip to the 61st frame, and since each
// wait starts where the last one ended, the slips would add up.
TEST_F(RoutineTest, TimeAccumulatedFromSixtiethsStillMeetsWholeSeconds) {
  engine.SetFixedStep(1.0 / 60.0);
  int ticks = 0;
  std::vector<uint64_t> frames;
  auto routine = [&]() -> Routine {
    for (;;) {
      co_await WaitForSeconds(1);
      ++ticks;
      frames.push_back(engine.clock().frameCount);
    }
  };
  rec->StartCoroutine(routine());
  engine.RunSeconds(180);
  EXPECT_EQ(ticks, 180);
  EXPECT_EQ(frames.front(), 60u);
  // 180 waits of 60 frames each end at frame 10800.
  EXPECT_EQ(frames.back(), 10800u);
}

TEST_F(RoutineTest, RealTimeWaitsFollowTheRealClockNotGameTime) {
  std::vector<uint64_t> at;
  auto routine = [&]() -> Routine {
    co_await WaitForSecondsRealtime(1.0);
    at.push_back(engine.clock().frameCount);
  };
  rec->StartCoroutine(routine());
  // The arguments are the game and the real time step: two real halves reach 1.0 in frame 2 while
  // game time stays at 0.
  engine.Frame(0.0, 0.5);  // game time frozen, real time moves
  engine.Frame(0.0, 0.5);
  EXPECT_EQ(at, (std::vector<uint64_t>{2}));
}

TEST_F(RoutineTest, NextFrameWaitUntilAndNestedRoutines) {
  bool open = false;
  auto child = [](Recorder* r) -> Routine {
    r->Mark("child");
    co_await NextFrame();
    r->Mark("child done");
  };
  auto parent = [&](Recorder* r) -> Routine {
    co_await NextFrame();
    r->Mark("parent");
    // The child runs at once, inside the parent's step (child@1), and when it ends the parent goes
    // on in that same frame (parent after child@2).
    co_await child(r);
    r->Mark("parent after child");
    // The predicate is polled once in each routine step: it is false in frames 3 and 4, and `open`
    // is set before frame 5.
    co_await WaitUntil([&] { return open; });
    r->Mark("opened");
  };
  rec->StartCoroutine(parent(rec));
  engine.RunFrames(4);
  open = true;
  engine.RunFrames(1);
  EXPECT_EQ(rec->steps, (std::vector<std::string>{"parent@1", "child@1", "child done@2",
                                                  "parent after child@2", "opened@5"}));
}

TEST_F(RoutineTest, StoppingMidWaitDestroysTheFrameAtOnce) {
  struct Probe {
    bool* destroyed;
    ~Probe() { *destroyed = true; }
  };
  bool destroyed = false, resumed = false;
  auto routine = [&]() -> Routine {
    // Lives in the coroutine frame, so its destructor tells when that frame is destroyed.
    Probe probe{&destroyed};
    co_await WaitForSeconds(1);
    resumed = true;
  };
  RoutineHandle h = rec->StartCoroutine(routine());
  engine.RunFrames(2);
  EXPECT_TRUE(rec->IsRunning(h));
  // The routine is suspended here, so Finish destroys its frame before this call returns.
  rec->StopCoroutine(h);
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(rec->IsRunning(h));
  // Runs past the 1 s deadline to show that the stopped wait does not come back.
  engine.RunSeconds(2);
  EXPECT_FALSE(resumed);
}

// The scheduler holds a single task for both, and destroying the parent's frame takes the child's
// with it. The child steps in frames 1 to 3; had it survived, the count would reach 6.
TEST_F(RoutineTest, StoppingAParentMidChildDestroysBoth) {
  int childSteps = 0;
  auto child = [&]() -> Routine {
    for (;;) {
      co_await NextFrame();
      ++childSteps;
    }
  };
  auto parent = [&]() -> Routine { co_await child(); };
  RoutineHandle h = rec->StartCoroutine(parent());
  engine.RunFrames(3);
  rec->StopCoroutine(h);
  engine.RunFrames(3);
  EXPECT_EQ(childSteps, 3);
}

TEST_F(RoutineTest, ARoutineMayStopItselfOrDestroyItsOwner) {
  RoutineHandle self;
  int afterStop = 0;
  auto stopsItself = [&]() -> Routine {
    // Start runs the routine before it returns the handle, so without this wait `self` would still
    // be empty and the stop would find nothing.
    co_await NextFrame();
    // A coroutine can't be destroyed while it executes, so Finish only marks the task, and Resume
    // destroys the frame at the next suspension.
    rec->StopCoroutine(self);
    ++afterStop;  // runs on to the next wait, then never again
    co_await NextFrame();
    ++afterStop;
  };
  self = rec->StartCoroutine(stopsItself());
  engine.RunFrames(3);
  EXPECT_EQ(afterStop, 1);

  Node& doomed = engine.CreateNode("doomed");
  auto& owner = doomed.AddComponent<Recorder>();
  int steps = 0;
  auto destroysOwner = [&]() -> Routine {
    for (;;) {
      co_await NextFrame();
      ++steps;
      // As with a stop from inside, the routine runs on to its next wait and goes no further,
      // which leaves `steps` at 1.
      doomed.Destroy();
    }
  };
  owner.StartCoroutine(destroysOwner());
  engine.RunFrames(3);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(engine.Find("doomed"), nullptr);
}

TEST_F(RoutineTest, StartedDuringTheRoutineStepTakesPartFromTheNextFrame) {
  auto inner = [](Recorder* r) -> Routine {
    r->Mark("inner start");
    co_await NextFrame();
    r->Mark("inner resumed");
  };
  auto outer = [&](Recorder* r) -> Routine {
    co_await NextFrame();
    // Start runs inner up to its wait within frame 1. Tick took its task count before this, and
    // Park set inner's readyFrame to 2, so it can't resume in the same step.
    r->StartCoroutine(inner(r));
  };
  rec->StartCoroutine(outer(rec));
  engine.RunFrames(3);
  EXPECT_EQ(rec->steps, (std::vector<std::string>{"inner start@1", "inner resumed@2"}));
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutineWithALogLine) {
  LogCapture capture;
  int other = 0;
  auto throws = [&]() -> Routine {
    co_await NextFrame();
    // Thrown in frame 1, ahead of the second routine's turn; that one must still step in frames 1,
    // 2 and 3.
    throw std::runtime_error("boom");
  };
  auto counts = [&]() -> Routine {
    for (;;) {
      co_await NextFrame();
      ++other;
    }
  };
  RoutineHandle bad = rec->StartCoroutine(throws());
  rec->StartCoroutine(counts());
  engine.RunFrames(3);
  EXPECT_FALSE(rec->IsRunning(bad));
  EXPECT_EQ(other, 3);
  EXPECT_TRUE(capture.Contains("boom"));
}

TEST_F(RoutineTest, SignalResumesTheWaitingRoutineInTheFrameItFired) {
  RoutineSignal signal;
  std::vector<uint64_t> at;
  auto routine = [&]() -> Routine {
    co_await signal.Wait();
    at.push_back(engine.clock().frameCount);
  };
  rec->StartCoroutine(routine());
  engine.RunFrames(2);
  // Fired between frames 2 and 3, so the next routine step, in frame 3, is the first to see it.
  signal.Fire();
  engine.RunFrames(2);
  EXPECT_EQ(at, (std::vector<uint64_t>{3}));
}

TEST_F(RoutineTest, DeactivatingTheNodeStopsItsRoutinesAndRefusesNewOnes) {
  int steps = 0;
  auto routine = [&]() -> Routine {
    for (;;) {
      co_await NextFrame();
      ++steps;
    }
  };
  rec->StartCoroutine(routine());
  engine.RunFrames(2);
  rec->node().SetActive(false);
  engine.RunFrames(2);
  EXPECT_EQ(steps, 2);
  LogCapture capture;
  // A refusal returns an empty handle, which tests as false, and logs the warning looked for
  // below.
  EXPECT_FALSE(rec->StartCoroutine(routine()));
  EXPECT_TRUE(capture.Contains("inactive"));
}

TEST_F(RoutineTest, DelayedCallsByNameRunOnceInDueOrderAndCanBeCancelled) {
  std::string order;
  // Made first but due last, so the expected "acb" shows sorting by due time; a and c tie and keep
  // the order they were made in.
  rec->Invoke("b", 0.25, [&] { order += "b"; });
  rec->Invoke("a", 0.2, [&] { order += "a"; });
  rec->Invoke("c", 0.2, [&] { order += "c"; });
  rec->Invoke("x", 0.1, [&] { order += "x"; });
  EXPECT_TRUE(rec->IsInvoking("x"));
  rec->CancelInvoke("x");
  EXPECT_FALSE(rec->IsInvoking("x"));
  engine.RunFrames(1);
  EXPECT_EQ(order, "");
  engine.RunFrames(2);  // t = 0.3: a and c were due at 0.2 (same frame), b at 0.25
  EXPECT_EQ(order, "acb");
  EXPECT_FALSE(rec->IsInvoking("a"));

  int repeats = 0;
  rec->InvokeRepeating("r", 0.1, 0.2, [&] {
    // Time is 0.3 here, so the calls fall at 0.4, 0.6 and 0.8. The third cancels its own
    // repetition from inside; otherwise the two seconds would hold 10 calls.
    if (++repeats == 3) rec->CancelInvoke("r");
  });
  engine.RunSeconds(2);
  EXPECT_EQ(repeats, 3);
}

TEST_F(RoutineTest, DestroyingABehaviourStopsItsRoutinesCallsAndSubscriptions) {
  Event<> ping;
  int pings = 0, calls = 0, steps = 0;
  Node& node = engine.CreateNode("victim");
  auto& victim = node.AddComponent<Recorder>();
  victim.Listen(ping.Subscribe([&] { ++pings; }));
  victim.Invoke("later", 0.2, [&] { ++calls; });
  auto routine = [&]() -> Routine {
    for (;;) {
      co_await NextFrame();
      ++steps;
    }
  };
  victim.StartCoroutine(routine());
  engine.RunFrames(1);
  // Comes one frame before "later" is due at 0.2, so the call is still pending when its owner
  // goes.
  node.Destroy();
  // Raised before another frame runs, so the subscription must be gone as soon as Destroy returns.
  ping.Raise();
  engine.RunFrames(5);
  EXPECT_EQ(pings, 0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(steps, 1);
}

}  // namespace
}  // namespace engine
