/*
 * Turns the animation JSON into two animator controllers, one for each fighter. Load fetches the
 * file's text and hands it to Parse, which reads the joint list first, then the motions against
 * it, then each fighter against both. The small readers at the top check a value's kind before
 * using it and throw on a mismatch. Parse catches that, puts the path in front and returns null,
 * so a caller gets either both controllers or a message. Names that link states and transitions
 * are left to the controller's own check when it is created.
 */
#include "game/content/animation_content.h"

#include <fmt/format.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/content/capped_json.h"
#include "engine/content/content_directory.h"
#include "engine/content/json_syntax.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// What is wrong with the file; thrown inside the reader only and turned into the start-up message.
struct Malformed {
  // Says where in the document the fault lies, without the file's path, which the readers don't
  // know; Parse adds it.
  std::string what;
};

// Does not return, so the code after a failed check can rely on what was checked. Call it only
// beneath Parse's try block, where the throw is caught.
[[noreturn]] void Fail(std::string what) {
  throw Malformed{std::move(what)};
}

// The reference returned points into the parsed document, so it is good only while that document
// lives.
const Json& Member(const Json& object, const char* name, const std::string& where) {
  auto it = object.find(name);
  if (it == object.end()) Fail(fmt::format("{} needs \"{}\"", where, name));
  return *it;
}

// Guards the optional members: a misspelt "loop" would otherwise just be ignored and the state
// would keep its default. A new member must be added to the caller's list as well as read.
void OnlyMembers(const Json& object, std::initializer_list<std::string_view> known,
                 const std::string& where) {
  for (const auto& [name, value] : object.items()) {
    if (std::find(known.begin(), known.end(), name) == known.end()) {
      Fail(fmt::format("{}: \"{}\" is not a known member", where, name));
    }
  }
}

// Hands its argument back so that the check fits inside a loop header. It matters there because
// the library's items() also walks arrays, with the indexes as names, so a list would pass for an
// object.
const Json& Object(const Json& j, const std::string& where) {
  if (!j.is_object()) Fail(fmt::format("{} is not an object", where));
  return j;
}

const Json& Array(const Json& j, const std::string& where) {
  if (!j.is_array()) Fail(fmt::format("{} is not an array", where));
  return j;
}

// Whole numbers pass as well as fractions; both are narrowed to float.
float Number(const Json& j, const std::string& where) {
  if (!j.is_number()) Fail(fmt::format("{} is not a number", where));
  return j.get<float>();
}

std::string Text(const Json& j, const std::string& where) {
  if (!j.is_string()) Fail(fmt::format("{} is not a text", where));
  return j.get<std::string>();
}

std::vector<std::string> Texts(const Json& j, const std::string& where) {
  std::vector<std::string> out;
  for (const Json& item : Array(j, where)) out.push_back(Text(item, where + " entry"));
  return out;
}

using Motions = std::map<std::string, std::vector<engine::PoseKey>, std::less<>>;

// Each key must place every declared joint. The positions are stored in the order of `joints`, not
// the file's, so index i in a pose is joint i of the controller, which gets the same list.
Motions ReadMotions(const Json& json, const std::vector<std::string>& joints) {
  Motions motions;
  for (const auto& [name, keys] : Object(json, "\"motions\"").items()) {
    const std::string where = fmt::format("motion \"{}\"", name);
    std::vector<engine::PoseKey>& out = motions[name];
    for (const Json& key : Array(keys, where)) {
      Object(key, where + " key");
      engine::PoseKey pose;
      pose.time = Number(Member(key, "t", where + " key"), where + " key time");
      for (const std::string& joint : joints) {
        const std::string at = fmt::format("{} key at {} s, joint \"{}\"", where, pose.time, joint);
        const Json& v = Member(key, joint.c_str(), fmt::format("{} key at {} s", where, pose.time));
        // The size is tested before v[0] to v[2] are read, since the library does not check
        // indexes on a const array.
        if (!v.is_array() || v.size() != 3) Fail(at + " is not [x, y, rotation]");
        pose.joints.push_back({Number(v[0], at), Number(v[1], at), Number(v[2], at)});
      }
      // All declared joints have been found by now, so a surplus member can only be an undeclared
      // one. With 3 joints a key has 4 members, the time included; a fifth is refused.
      if (key.size() != joints.size() + 1)
        Fail(fmt::format("{} key at {} s names a joint that is not declared", where, pose.time));
      out.push_back(std::move(pose));
    }
  }
  return motions;
}

// Fills a description in steps: parameters, states, groups, transitions. Groups exist only in the
// file; they are expanded into state names here and the controller never sees them.
std::shared_ptr<const engine::AnimatorController> ReadFighter(const std::string& name, const Json& json,
                                                              const std::vector<std::string>& joints,
                                                              const Motions& motions) {
  const std::string where = fmt::format("fighter \"{}\"", name);
  Object(json, where);
  OnlyMembers(json, {"triggers", "bools", "floats", "speedBy", "default", "groups", "states", "transitions"},
              where);
  engine::AnimatorControllerDesc desc;
  desc.name = name;
  desc.joints = joints;
  using Type = engine::AnimatorParameterType;
  // The test for presence has to come first: indexing a const object with a missing name is
  // undefined in the library.
  if (json.contains("triggers")) {
    for (std::string& t : Texts(json["triggers"], where + " triggers"))
      desc.parameters.push_back({std::move(t), Type::Trigger, 0});
  }
  if (json.contains("bools")) {
    for (const auto& [b, value] : Object(json["bools"], where + " bools").items()) {
      if (!value.is_boolean()) Fail(fmt::format("{} bool \"{}\" is not true or false", where, b));
      // A parameter's starting value is a float whatever its type, so true becomes 1 and false 0.
      desc.parameters.push_back({b, Type::Bool, value.get<bool>() ? 1.0f : 0.0f});
    }
  }
  if (json.contains("floats")) {
    for (const auto& [f, value] : Object(json["floats"], where + " floats").items()) {
      desc.parameters.push_back({f, Type::Float, Number(value, fmt::format("{} float \"{}\"", where, f))});
    }
  }
  // The fighter's default list, used for each state that has no "speedBy" of its own.
  const std::vector<std::string> speedBy =
      json.contains("speedBy") ? Texts(json["speedBy"], where + " speedBy") : std::vector<std::string>{};

  for (const auto& [stateName, s] : Object(Member(json, "states", where), where + " states").items()) {
    const std::string at = fmt::format("{} state \"{}\"", where, stateName);
    Object(s, at);
    OnlyMembers(s, {"motion", "length", "loop", "speed", "speedBy", "next", "events"}, at);
    engine::AnimatorState state;
    state.name = stateName;
    const std::string motion = Text(Member(s, "motion", at), at + " motion");
    auto m = motions.find(motion);
    if (m == motions.end()) Fail(fmt::format("{}: motion \"{}\" is not in \"motions\"", at, motion));
    // The keys are copied, so several states can share one motion and still differ in length,
    // looping and events.
    state.clip.keys = m->second;
    state.clip.length = Number(Member(s, "length", at), at + " length");
    if (s.contains("loop")) {
      if (!s["loop"].is_boolean()) Fail(at + " loop is not true or false");
      state.clip.loop = s["loop"].get<bool>();
    }
    if (s.contains("speed")) state.speed = Number(s["speed"], at + " speed");
    // A state's own list replaces the fighter's instead of adding to it; an empty list therefore
    // drops the default for that state.
    state.speedParameters = s.contains("speedBy") ? Texts(s["speedBy"], at + " speedBy") : speedBy;
    if (s.contains("next")) state.next = Text(s["next"], at + " next");
    if (s.contains("events")) {
      for (const Json& e : Array(s["events"], at + " events")) {
        if (!e.is_array() || e.size() != 2) Fail(at + ": an event is not [time, name]");
        state.clip.events.push_back({Number(e[0], at + " event time"), Text(e[1], at + " event name")});
      }
    }
    desc.states.push_back(std::move(state));
  }
  desc.defaultState = json.contains("default") ? Text(json["default"], where + " default") : std::string();

  std::set<std::string, std::less<>> stateNames;
  for (const auto& s : desc.states) stateNames.insert(s.name);
  std::map<std::string, std::vector<std::string>, std::less<>> groups;
  if (json.contains("groups")) {
    for (const auto& [g, list] : Object(json["groups"], where + " groups").items()) {
      // A transition's source is looked up among the groups before it is taken as a state, so a
      // group of the same name would hide the state.
      if (stateNames.contains(g)) Fail(fmt::format("{}: group \"{}\" has the name of a state", where, g));
      groups[g] = Texts(list, fmt::format("{} group \"{}\"", where, g));
    }
  }

  const Json& transitions = Array(Member(json, "transitions", where), where + " transitions");
  for (size_t i = 0; i < transitions.size(); ++i) {
    const Json& t = transitions[i];
    // The number in the message counts from 0, in file order.
    const std::string at = fmt::format("{} transition {}", where, i);
    Object(t, at);
    OnlyMembers(t, {"from", "to", "when"}, at);
    engine::AnimatorTransition tr;
    tr.to = Text(Member(t, "to", at), at + " to");
    // "any", a state, a group, or a list of states and groups.
    const Json& from = Member(t, "from", at);
    const std::vector<std::string> sources =
        from.is_string() ? std::vector<std::string>{from.get<std::string>()} : Texts(from, at + " from");
    for (const std::string& source : sources) {
      if (source == "any") {
        // "any" adds no name to tr.from. Next to other sources it would be lost, as their names
        // would fill the list.
        if (sources.size() != 1) Fail(at + ": \"any\" stands alone");
        continue;
      }
      if (auto g = groups.find(source); g != groups.end()) {
        // With a group G of A and B, the sources ["G", "C"] become A, B, C. Expansion goes one
        // level: a group named inside a group is passed on as if it were a state.
        tr.from.insert(tr.from.end(), g->second.begin(), g->second.end());
      } else {
        tr.from.push_back(source);  // an unknown name is reported by the graph's check
      }
    }
    const Json& when = Member(t, "when", at);
    if (when.is_string()) {
      // Short form: "when": "x" is stored just as {"x": true} would be. Only the object form can
      // ask for false.
      tr.conditions.push_back({when.get<std::string>(), true});
    } else if (when.is_object()) {
      for (const auto& [p, value] : when.items()) {
        if (!value.is_boolean()) Fail(fmt::format("{}: condition \"{}\" is not true or false", at, p));
        tr.conditions.push_back({p, value.get<bool>()});
      }
    } else {
      Fail(at + ": \"when\" is neither a trigger's name nor an object of bools");
    }
    desc.transitions.push_back(std::move(tr));
  }

  std::string error;
  // The description is moved away here and must not be used afterwards. A refusal comes back as
  // null with a text, which is thrown on so that it gets the file's path like the other faults.
  auto controller = engine::AnimatorController::Create(std::move(desc), error);
  if (!controller) Fail(error);
  return controller;
}

}  // namespace

std::optional<AnimationContent> AnimationContent::Load(std::string& error) {
  const engine::ContentFile file = engine::ReadContentFile(kFile);
  if (!file.text) {
    error = file.error;
    return std::nullopt;
  }
  // Passes on the path the reader reports, so messages show that and not just the bare file name.
  return Parse(*file.text, file.path.string(), error);
}

std::optional<AnimationContent> AnimationContent::Parse(std::string_view text, std::string_view path,
                                                        std::string& error) {
  std::string refusal;
  const std::optional<Json> parsed = engine::ParseContentJson<Json>(text, refusal);
  if (!parsed || !parsed->is_object()) {
    // `refusal` is used only when parsing failed; valid JSON of another kind, such as a list, gets
    // its own message.
    error = !parsed ? fmt::format("content file {}: {}", path, refusal)
                    : fmt::format("content file {} is not a JSON object", path);
    return std::nullopt;
  }
  const Json& json = *parsed;
  try {
    // "about" is accepted but not read, which leaves room for a note in the file.
    OnlyMembers(json, {"about", "joints", "motions", "fighters"}, "the file");
    const std::vector<std::string> joints = Texts(Member(json, "joints", "the file"), "\"joints\"");
    const Motions motions = ReadMotions(Member(json, "motions", "the file"), joints);
    const Json& fighters = Object(Member(json, "fighters", "the file"), "\"fighters\"");
    OnlyMembers(fighters, {"Player", "Opponent"}, "\"fighters\"");
    AnimationContent content;
    // Both fighters are built from the same joints and motions, so a pose means the same joints
    // for either.
    content.player = ReadFighter("Player", Member(fighters, "Player", "\"fighters\""), joints, motions);
    content.opponent = ReadFighter("Opponent", Member(fighters, "Opponent", "\"fighters\""), joints, motions);
    return content;
  } catch (const Malformed& m) {
    error = fmt::format("content file {}: {}", path, m.what);
  } catch (const nlohmann::json::exception& e) {
    error = fmt::format("content file {}: {}", path, e.what());
  }
  return std::nullopt;
}

}  // namespace game
