/*
 * Checks the shipped animation from three sides: the clip times the fight relies on, read straight
 * off the controllers; the graphs at work on a real engine; and the refusal of spoiled or missing
 * files. The first two share the content that Shipped loads once, and the engine tests turn its
 * seconds into frame counts at 60 a second. The refusals start from a small document that loads,
 * break one thing at a time and match the message. The last test redirects the content directory
 * and has to put it back.
 */
#include "game/content/animation_content.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/anim/animator.h"
#include "engine/content/content_directory.h"
#include "engine/loop/engine.h"
#include "game/content/game_content.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Loaded by the first test that asks and kept for the rest. A failed load is reported in that
// first test and leaves both controllers null, which is why the timing test checks them before
// use.
const AnimationContent& Shipped() {
  static const AnimationContent content = [] {
    std::string error;
    auto loaded = AnimationContent::Load(error);
    EXPECT_TRUE(loaded.has_value()) << error;
    return loaded ? std::move(*loaded) : AnimationContent{};
  }();
  return content;
}

// The pointer leads into the controller's own state list, so it is good only while the controller
// lives. Null means that no state has this name.
const engine::AnimatorController::State* FindState(const engine::AnimatorController& c,
                                                   std::string_view name) {
  const int i = c.StateIndex(engine::Animator::StringToHash(name));
  return i < 0 ? nullptr : &c.states()[static_cast<size_t>(i)];
}

// Seconds from the start of the clip to the first event of that name. A missing state and a
// missing event give the same empty result.
std::optional<float> EventTime(const engine::AnimatorController& c, std::string_view state,
                               std::string_view event) {
  const auto* s = FindState(c, state);
  if (s == nullptr) return std::nullopt;
  for (const auto& e : s->clip.events) {
    if (e.name == event) return e.time;
  }
  return std::nullopt;
}

// One expected event: the state whose clip holds it, its name, and its time in seconds.
struct Pin {
  const char* state;
  const char* event;
  float time;
};

// The clip times the fight is tuned to. Both fighters share them, so a parry feels the same both ways.
constexpr Pin kBothFighters[] = {
    {"Attack1", "IsAttackTrue", 0},
    {"Attack1", "AttackFun", 0.22f},
    {"Attack1", "AllFalse", 0.45f},
    {"Attack2", "IsAttackTrue", 0},
    {"Attack2", "AttackFun", 0.25f},
    {"Attack2", "AllFalse", 0.5f},
    {"Attack3", "IsAttackTrue", 0},
    {"Attack3", "AttackFun", 0.28f},
    {"Attack3", "AllFalse", 0.55f},
    {"CounterAttack1", "IsCounterAttackTrue", 0},
    {"CounterAttack1", "AttackFun", 0.2f},
    {"CounterAttack1", "AllFalse", 0.4f},
    {"CounterAttack2", "IsCounterAttackTrue", 0},
    {"CounterAttack2", "AttackFun", 0.2f},
    {"CounterAttack2", "AllFalse", 0.42f},
    {"CounterAttack3", "IsCounterAttackTrue", 0},
    {"CounterAttack3", "AttackFun", 0.22f},
    {"CounterAttack3", "AllFalse", 0.45f},
    {"Defense", "IsDefenseTrue", 0},
    {"Defense", "AllFalse", 1.0f},
    {"Avoid", "IsAvoidTrue", 0},
    {"Avoid", "AllFalse", 0.6f},
    {"Rest", "IsRestTrue", 0},
    {"Rest", "AllFalse", 1.0f},
    {"Hit", "AllFalse", 0.3f},
    {"Win", "IsWinTrue", 0},
    {"StunAvoid1", "IsStunTrue", 0},
    {"StunAvoid1", "AllFalse", 1.0f},
    {"StunAvoid2", "IsStunTrue", 0},
    {"StunAvoid2", "AllFalse", 1.0f},
    {"StunAvoid3", "IsStunTrue", 0},
    {"StunAvoid3", "AllFalse", 1.0f},
    {"BlockDefense1", "IsDefenseStunTrue", 0},
    {"BlockDefense1", "AllFalse", 0.7f},
    {"BlockDefense2", "IsDefenseStunTrue", 0},
    {"BlockDefense2", "AllFalse", 0.7f},
    {"BlockDefense3", "IsDefenseStunTrue", 0},
    {"BlockDefense3", "AllFalse", 0.7f},
    {"Lose", "FallDownSound", 0.45f},
    {"Exhausted", "FallDownSound", 0.4f},
    {"ToIdle", "AllFalse", 0.1f},
};
// Clips for the held guard and for giving up. The guard counts as raised from the first moment of
// its clip, and lowering it takes 0.3 s.
constexpr Pin kPlayerOnly[] = {
    {"DefenseIdleToHold", "IsDefenseTrue", 0},
    {"DefenseHoldToIdle", "AllFalse", 0.3f},
    {"GiveUp", "FallDownSound", 0.4f},
};
// HasInitAttack comes ahead of the blow and leaves 0.12 s in Attack1 (0.22 - 0.1), 0.15 s in
// Attack2 and 0.16 s in Attack3. Of these rows, only the Lose one is also checked to be absent
// from the player.
constexpr Pin kOpponentOnly[] = {
    {"Attack1", "HasInitAttack", 0.1f},
    {"Attack2", "HasInitAttack", 0.1f},
    {"Attack3", "HasInitAttack", 0.12f},
    {"StunAvoid1", "HasInitDestabilisation", 0.15f},
    {"StunAvoid2", "HasInitDestabilisation", 0.15f},
    {"StunAvoid3", "HasInitDestabilisation", 0.15f},
    {"Lose", "OpponentReload", 1.0f},
    {"Down", "OpponentReloadErrorCheck", 2.4f},
};

// A missing event ends this call only, because ASSERT returns from the function it stands in; the
// caller goes on with the next table. A wrong time is reported and the remaining pins are still
// checked.
void ExpectPins(const engine::AnimatorController& c, std::span<const Pin> pins) {
  for (const Pin& pin : pins) {
    const auto time = EventTime(c, pin.state, pin.event);
    ASSERT_TRUE(time.has_value()) << c.name() << " " << pin.state << " has no " << pin.event;
    EXPECT_FLOAT_EQ(*time, pin.time) << c.name() << " " << pin.state << " " << pin.event;
  }
}

// The tables pin exact times, while the loop after them holds rules for every state, so a new
// attack clip that no table lists is still held to them.
TEST(AnimationContent, ClipTimingsTheFightDependsOn) {
  const AnimationContent& content = Shipped();
  // Stops here if the file did not load; the lines below dereference both pointers.
  ASSERT_TRUE(content.player && content.opponent);
  ExpectPins(*content.player, kBothFighters);
  ExpectPins(*content.opponent, kBothFighters);
  ExpectPins(*content.player, kPlayerOnly);
  ExpectPins(*content.opponent, kOpponentOnly);
  for (const auto* c : {content.player.get(), content.opponent.get()}) {
    SCOPED_TRACE(c->name());
    for (const auto& s : c->states()) {
      // A blow lands 0.2-0.3 s into its clip; the end-of-action event sits at the clip's very end, so
      // the flags never say "idle" while the fighter is still visibly busy.
      if (auto hit = EventTime(*c, s.name, "AttackFun")) {
        EXPECT_GE(*hit, 0.2f) << s.name;
        EXPECT_LE(*hit, 0.3f) << s.name;
      }
      if (auto end = EventTime(*c, s.name, "AllFalse")) {
        // Retiming a clip therefore takes two edits, its length and its AllFalse event.
        EXPECT_FLOAT_EQ(*end, s.clip.length) << s.name;
      }
    }
    // The death clip respawns only on the opponent's side, at its end.
    EXPECT_EQ(EventTime(*c, "Lose", "OpponentReload").has_value(), c == content.opponent.get());
    // OpponentReload is pinned at 1.0 s in this clip, so this length is what puts it at the very
    // end.
    EXPECT_FLOAT_EQ(FindState(*c, "Lose")->clip.length, 1.0f);
  }
  // The tutorial freezes the opponent at HasInitAttack and lets it go when the parry is tapped. A tap
  // drops the guard at once: the blow must land before the lowering clip ends and before the parry
  // state resets, 0.3 s after the release.
  const float rest = *EventTime(*content.opponent, "Attack1", "AttackFun") -
                     *EventTime(*content.opponent, "Attack1", "HasInitAttack");
  // With the pinned times 0.12 s remain of the swing, against 0.3 s for both limits. Moving
  // HasInitAttack earlier or AttackFun later eats into that margin.
  EXPECT_LT(rest, 0.3f);
  EXPECT_LT(rest, *EventTime(*content.player, "DefenseHoldToIdle", "AllFalse"));
}

// Every trigger the fight code fires, by fighter.
constexpr const char* kPlayerTriggers[] = {"Avoid_t",
                                           "Rest_t",
                                           "Defense_t",
                                           "DefenseIdleToHold_t",
                                           "DefenseHoldToIdle_t",
                                           "Win_t",
                                           "Lose_t",
                                           "Exhuasted_t",
                                           "Hit_t",
                                           "Attack1_t",
                                           "Attack2_t",
                                           "Attack3_t",
                                           "CounterAttack1_t",
                                           "CounterAttack2_t",
                                           "CounterAttack3_t",
                                           "StunAvoid1_t",
                                           "StunAvoid2_t",
                                           "StunAvoid3_t",
                                           "BlockDefense1_t",
                                           "BlockDefense2_t",
                                           "BlockDefense3_t",
                                           "GiveUp_t"};
// The player's list without the two triggers of the held guard and without GiveUp_t.
constexpr const char* kOpponentTriggers[] = {"Hit_t",
                                             "Lose_t",
                                             "Exhuasted_t",
                                             "Win_t",
                                             "Defense_t",
                                             "Avoid_t",
                                             "Rest_t",
                                             "Attack1_t",
                                             "Attack2_t",
                                             "Attack3_t",
                                             "CounterAttack1_t",
                                             "CounterAttack2_t",
                                             "CounterAttack3_t",
                                             "StunAvoid1_t",
                                             "StunAvoid2_t",
                                             "StunAvoid3_t",
                                             "BlockDefense1_t",
                                             "BlockDefense2_t",
                                             "BlockDefense3_t"};

// The bool that sends a fighter back to idle, used for both fighters. Unlike a trigger it stays
// set until someone clears it.
constexpr int kToIdle = engine::Animator::StringToHash("ToIdle_b");

// A fighter on a real engine at 60 frames a second, recording the events it hears by frame.
struct Fighter {
  // Belongs to its node in the engine; the pointer is dead once that node is destroyed.
  engine::Animator* animator;
  // Event names with the engine's frame number, in the order they arrived.
  std::vector<std::pair<std::string, uint64_t>> heard;
};

// Runs the shipped graphs without the game around them: Heard stands in for the one reaction the
// graphs depend on. The engine belongs to the fixture, so it outlives the fighters declared in the
// test bodies.
struct ShippedFight : ::testing::Test {
  engine::Engine engine;

  // The receiver keeps a reference to `f`, so the caller's Fighter must stay where it is for as
  // long as the engine steps its node.
  Fighter& Make(Fighter& f, const char* name, std::shared_ptr<const engine::AnimatorController> c) {
    f.animator = &engine.CreateNode(name).AddComponent<engine::Animator>(std::move(c));
    f.animator->SetEventReceiver([this, &f](std::string_view e) { Heard(f, e); });
    return f;
  }
  // What the fighters' event manager does with what it hears, as far as the graph cares: the end of an
  // action sends the bool that returned the fighter to idle back to false.
  void Heard(Fighter& f, std::string_view e) {
    // Recorded before the reaction, so the list shows the event even if the graph moves on because
    // of it.
    f.heard.emplace_back(e, Frame());
    // Left true, the bool would go on asking for idle and get in the way of the next action.
    if (e == "AllFalse") f.animator->SetBool(kToIdle, false);
  }
  uint64_t Frame() const { return engine.clock().frameCount; }
  // The first time the event was heard; later repeats are ignored, so a test that reuses a fighter
  // clears `heard` in between.
  static std::optional<uint64_t> When(const Fighter& f, std::string_view event) {
    for (const auto& [name, frame] : f.heard) {
      if (name == event) return frame;
    }
    return std::nullopt;
  }
};

// Each trigger gets a fresh fighter, so no state or leftover trigger carries over from the one
// before. The clip must start within one step, and the fighter must be idle again after being sent
// back.
TEST_F(ShippedFight, EveryTriggerStartsItsClipFromIdleAndTheClipComesBack) {
  for (auto [controller, triggers] :
       {std::pair{Shipped().player, std::span<const char* const>(kPlayerTriggers)},
        std::pair{Shipped().opponent, std::span<const char* const>(kOpponentTriggers)}}) {
    for (const char* trigger : triggers) {
      SCOPED_TRACE(controller->name() + " " + trigger);
      Fighter f;
      Make(f, "fighter", controller);
      // Lowering the guard needs a raised one, so this trigger goes first and takes effect in the
      // step before the one under test.
      if (std::string_view(trigger) == "DefenseHoldToIdle_t") f.animator->SetTrigger("DefenseIdleToHold_t");
      engine.Step();
      f.animator->SetTrigger(trigger);
      engine.Step();
      EXPECT_NE(f.animator->currentStateName(), "Idle");
      // A trigger still set here would mean that no transition had used it up.
      EXPECT_FALSE(f.animator->IsTriggerSet(engine::Animator::StringToHash(trigger)));
      // Falls, wins and the guard's hold stay until the game sends the fighter back.
      engine.RunSeconds(3);
      f.animator->SetBool(kToIdle, true);
      // Half a second is 30 frames, ample for the 0.1 s return clip, which takes 6.
      engine.RunSeconds(0.5);
      EXPECT_EQ(f.animator->currentStateName(), "Idle");
      // The node goes before `f` does, since its receiver refers to `f`; it also leaves the engine
      // clear for the next trigger.
      f.animator->node().Destroy();
    }
  }
}

// One fighter goes through an attack, a death and a respawn, with its events checked to the frame.
TEST_F(ShippedFight, TheOpponentsBlowLandsOnTimeAndItsDeathRespawnsItOnceItIsSentBack) {
  Fighter opponent;
  Make(opponent, "Opponent", Shipped().opponent);
  engine.Step();
  opponent.animator->SetTrigger("Attack2_t");
  engine.Step();
  // The step above took the trigger, so this frame is time 0 of the clip and the events at 0 s
  // carry its number.
  const uint64_t start = Frame();
  engine.RunSeconds(1);
  // Seconds times 60: 0.1 s is frame 6, 0.25 s frame 15 and 0.5 s frame 30. ElementsAre wants the
  // whole list in order, so a repeated or extra event in that second fails too.
  EXPECT_THAT(opponent.heard, ElementsAre(std::pair{std::string("IsAttackTrue"), start},
                                          std::pair{std::string("HasInitAttack"), start + 6},
                                          std::pair{std::string("AttackFun"), start + 15},
                                          std::pair{std::string("AllFalse"), start + 30}));
  // Drops the attack's events so that those of the death stand alone.
  opponent.heard.clear();
  opponent.animator->SetTrigger("Lose_t");
  engine.Step();
  const uint64_t death = Frame();
  engine.RunSeconds(1.5);
  EXPECT_EQ(opponent.animator->currentStateName(), "Down");
  // 0.45 s into the clip is 27 frames, and its end at 1.0 s is 60. The run of 1.5 s goes on past
  // that end, by which time the fighter lies in Down.
  EXPECT_EQ(When(opponent, "FallDownSound"), death + 27);
  EXPECT_EQ(When(opponent, "OpponentReload"), death + 60);
  // Respawning sets the bool; the return clip's end clears the flags and the fighter stands again.
  opponent.animator->SetBool(kToIdle, true);
  // 15 frames, enough for the return clip's 6 and the change to Idle.
  engine.RunSeconds(0.25);
  EXPECT_EQ(opponent.heard.back().first, "AllFalse");
  EXPECT_EQ(opponent.animator->currentStateName(), "Idle");
}

// Plays the tutorial's hold and release with both fighters on one engine, so that their events
// share one frame count and can be compared.
TEST_F(ShippedFight, AParryTappedWhileTheTutorialHoldsTheSwingStillMeetsTheBlowWithTheGuardUp) {
  Fighter player, opponent;
  Make(player, "Player", Shipped().player);
  Make(opponent, "Opponent", Shipped().opponent);
  constexpr int kMultiplier = engine::Animator::StringToHash("AnimSpeedMultiplier");
  // Replaces the receiver that Make installed, so it has to call Heard itself or nothing would be
  // recorded for the opponent.
  opponent.animator->SetEventReceiver([&](std::string_view e) {
    Heard(opponent, e);
    if (e == "HasInitAttack") opponent.animator->SetFloat(kMultiplier, 0);  // what the tutorial does
  });
  engine.Step();
  opponent.animator->SetTrigger("Attack1_t");
  // At normal speed the blow would come 0.12 s after HasInitAttack; two seconds without it show
  // that a multiplier of 0 really stops the clip.
  engine.RunSeconds(2);
  EXPECT_FALSE(When(opponent, "AttackFun").has_value());  // held

  // The tap: press and release in one frame, then the opponent goes on.
  player.animator->SetTrigger("DefenseIdleToHold_t");
  // Both triggers wait together for the next step. The raise can start from idle, and the release
  // is used once the guard is up.
  player.animator->SetTrigger("DefenseHoldToIdle_t");
  opponent.animator->SetFloat(kMultiplier, 1);
  engine.Step();
  // The frame in which the tap takes effect; the distances below are measured from it.
  const uint64_t tap = Frame();
  engine.RunSeconds(1);
  const auto up = When(player, "IsDefenseTrue");
  const auto down = When(player, "AllFalse");
  const auto blow = When(opponent, "AttackFun");
  ASSERT_TRUE(up && down && blow);
  // The guard must be up in the very frame of the tap, although the release came with it.
  EXPECT_EQ(*up, tap);
  EXPECT_LT(*blow, *down);
  // 18 frames are 0.3 s at 60 a second. The swing goes on from where it was held, so about 7
  // frames are expected. The subtraction is unsigned: a blow before the tap would wrap to a huge
  // number and fail as well.
  EXPECT_LT(*blow - tap, 18u);  // inside the 0.3 s the parry state outlives the release
}

// A small file that loads, to spoil one piece at a time.
nlohmann::ordered_json ValidDocument() {
  // Uses both forms of "when", a group and "any", so that each has a place to be spoiled. In this
  // library's braces a list made up of pairs that begin with a text becomes an object, and other
  // lists become arrays: {{0.25, "AttackFun"}} stays an array holding one event because 0.25 is
  // not a text.
  const nlohmann::ordered_json fighter = {
      {"triggers", {"Go_t"}},
      {"bools", {{"ToIdle_b", false}}},
      {"floats", {{"AnimSpeedMultiplier", 1}}},
      {"default", "Idle"},
      {"groups", {{"calm", {"Idle"}}}},
      {"states",
       {{"Idle", {{"motion", "still"}, {"length", 1}, {"loop", true}}},
        {"Go", {{"motion", "still"}, {"length", 0.5}, {"events", {{0.25, "AttackFun"}}}}}}},
      {"transitions",
       {{{"from", "calm"}, {"to", "Go"}, {"when", "Go_t"}},
        {{"from", "any"}, {"to", "Idle"}, {"when", {{"ToIdle_b", true}}}}}}};
  // Both fighters start out alike, so a case can spoil one and leave the other good.
  return {{"joints", {"body"}},
          {"motions", {{"still", {{{"t", 0}, {"body", {0, 0, 0}}}}}}},
          {"fighters", {{"Player", fighter}, {"Opponent", fighter}}}};
}

// One fault: its label in the output, the edit that makes it, and a piece of the message it must
// cause.
struct BadFile {
  const char* what;
  std::function<void(nlohmann::ordered_json&)> spoil;
  const char* message;
};

TEST(AnimationContent, AMalformedFileIsRefusedNamingTheFileAndTheFault) {
  std::string error;
  // If the untouched document were refused, the cases below could fail for a reason other than
  // their own.
  ASSERT_TRUE(AnimationContent::Parse(ValidDocument().dump(), "anim.json", error)) << error;
  // The return type is spelled out to give a reference; a deduced one would be a copy, and the
  // edits would miss the document.
  auto player = [](nlohmann::ordered_json& d) -> nlohmann::ordered_json& { return d["fighters"]["Player"]; };
  const BadFile cases[] = {
      {"unknown member", [](auto& d) { d["sounds"] = 1; }, "the file: \"sounds\" is not a known member"},
      {"no opponent", [](auto& d) { d["fighters"].erase("Opponent"); }, "\"fighters\" needs \"Opponent\""},
      {"key short of a joint", [](auto& d) { d["joints"].push_back("head"); },
       "motion \"still\" key at 0 s needs \"head\""},
      {"key with a stray joint",
       [](auto& d) {
         // Now the key has 3 members where "t" and one joint make 2.
         d["motions"]["still"][0]["tail"] = {0, 0, 0};
       },
       "names a joint that is not declared"},
      {"joint not a triple",
       [](auto& d) {
         d["motions"]["still"][0]["body"] = {0, 0};
       },
       "is not [x, y, rotation]"},
      {"unknown motion", [&](auto& d) { player(d)["states"]["Go"]["motion"] = "dance"; },
       "fighter \"Player\" state \"Go\": motion \"dance\" is not in \"motions\""},
      {"event not a pair", [&](auto& d) { player(d)["states"]["Go"]["events"] = {{0.1}}; },
       "an event is not [time, name]"},
      {"length not a number", [&](auto& d) { player(d)["states"]["Go"]["length"] = "long"; },
       "state \"Go\" length is not a number"},
      {"odd condition", [&](auto& d) { player(d)["transitions"][0]["when"] = 3; },
       "neither a trigger's name"},
      {"group named like a state", [&](auto& d) { player(d)["groups"]["Go"] = {"Idle"}; },
       "group \"Go\" has the name of a state"},
      {"unknown state in a graph", [&](auto& d) { player(d)["transitions"][0]["from"] = {"Sleep"}; },
       "animator controller \"Player\": transition 0 (to \"Go\"): source state \"Sleep\" is unknown"},
      {"event past the clip",
       [&](auto& d) { d["fighters"]["Opponent"]["states"]["Go"]["events"][0][0] = 0.9; },
       "animator controller \"Opponent\": state \"Go\": event \"AttackFun\" at 0.9 s"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh document for each case keeps the faults from adding up; the reader stops at the
    // first one and would hide the rest.
    nlohmann::ordered_json d = ValidDocument();
    c.spoil(d);
    // Keeps the previous case's message from standing in for one that was not written.
    error.clear();
    EXPECT_FALSE(AnimationContent::Parse(d.dump(), "anim.json", error));
    EXPECT_THAT(error, HasSubstr("content file anim.json: "));
    EXPECT_THAT(error, HasSubstr(c.message));
  }
  EXPECT_FALSE(AnimationContent::Parse("{\"joints\": [", "anim.json", error));
  // The text is 12 characters long, so the error sits at column 13, just past its end.
  EXPECT_EQ(error,
            "content file anim.json: syntax error at line 1, column 13: syntax error while parsing value - "
            "unexpected end of input; expected '[', '{', or a literal");
}

// Goes through GameContent::Load, as start-up does, to show that the animation file's message
// reaches that level with the full path.
TEST(AnimationContent, StartUpStopsNamingTheFileWhenItIsMissing) {
  const std::filesystem::path previous = engine::ContentDirectory();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("arenhold-anim-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // Files left there by an earlier run would make the copy below throw.
  std::filesystem::remove_all(dir);
  // Everything is copied, so that the animation file is the only thing wrong with the folder.
  std::filesystem::copy(previous, dir, std::filesystem::copy_options::recursive);
  std::filesystem::remove(dir / AnimationContent::kFile);
  engine::SetContentDirectory(dir);
  std::string error;
  EXPECT_FALSE(GameContent::Load(error));
  EXPECT_THAT(error, HasSubstr("cannot read content file " + (dir / AnimationContent::kFile).string()));
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // next load. "[]" is valid JSON and so gets past the syntax check to the one for an object.
  std::ofstream(dir / AnimationContent::kFile) << "[]";
  EXPECT_FALSE(GameContent::Load(error));
  EXPECT_THAT(error, HasSubstr((dir / AnimationContent::kFile).string() + " is not a JSON object"));
  // The setting outlives this test, so it is put back before the folder goes. The checks above are
  // EXPECTs, which let the test reach this line even when one fails.
  engine::SetContentDirectory(previous);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game
