// The driver's script commands: one table of name, arguments, help line and handler. The usage errors,
// `arenhold-cli run --help` and the README's list all come from that table, so a command added here is
// documented and checked in one place.

#include <cxxabi.h>
#include <fmt/format.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <typeinfo>

#include "driver/driver.h"
#include "driver/layout/layout_check.h"
#include "driver/layout/text_layout.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/store/pref_store.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_targets.h"
#include "engine/ui/text.h"
#include "game/core/data_ctrl.h"
#include "game/presentation/font_roles.h"
#include "game/presentation/localization_manager.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// Every reply goes through here. An indent of -1 puts no line breaks in the output and line breaks
// inside strings are escaped, so one call is exactly one line; the ordered JSON type keeps the
// keys in the order the handlers wrote them.
void Print(std::ostream& out, const Json& json) {
  // Texts come from saves and content; a broken byte must not end the script.
  out << json.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

// Always answers false, so a handler can report and leave in one statement with `return
// Fail(...)`. Run turns that false into its result of 1 and goes on with the next line.
bool Fail(std::ostream& out, std::string message) {
  Print(out, Json{{"error", std::move(message)}});
  return false;
}

// The words are views into `line`, so they are valid only as long as its characters are, and Rest
// relies on them pointing there. A # starts a comment only where a word would start: `tap a #b`
// gives "tap" and "a", while `tap a#b` keeps "a#b" whole. A blank or comment line gives no words.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    if (line[i] == '#') break;  // the rest of the line is a comment
    const size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    words.push_back(line.substr(start, i - start));
  }
  return words;
}

// from_chars takes no leading plus, so one is removed first and `clock +3600` reads as 3600. The
// whole word must be used up, which refuses "5s", and the finite check refuses "inf" and "nan",
// which from_chars would accept.
std::optional<double> Number(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Stricter than Number: "+5" is refused because from_chars takes no plus, "1.5" because parsing
// stops at the point, and a value too large for long long because `ec` is then set.
std::optional<long long> Whole(std::string_view text) {
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "game::GameManager" -> "GameManager": the class name as the game's design spells it.
std::string KindName(const engine::Component& component) {
  // typeid on the reference gives the component's dynamic class, not Component. If demangling
  // fails, the raw type name is used, so a kind is still printed.
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(component).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled != nullptr ? demangled : typeid(component).name();
  free(demangled);  // NOLINT(cppcoreguidelines-no-malloc): the demangler allocates with malloc
  if (size_t colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

// Walks the node and its children depth first. "text" and "interactable" appear only on nodes with
// such a component, and "kinds" and "children" are left out when the node has none, so a reader
// must not expect every key. Destroyed children are skipped, and a node whose children are all
// destroyed still prints an empty "children" list.
Json TreeOf(const engine::Node& node) {
  Json json;
  json["name"] = node.name();
  json["active"] = node.activeSelf();
  Json kinds = Json::array();
  for (const auto& component : node.components()) {
    kinds.push_back(KindName(*component));
    if (const auto* text = dynamic_cast<const engine::Text*>(component.get())) json["text"] = text->text;
    if (const auto* button = dynamic_cast<const engine::Button*>(component.get())) {
      json["interactable"] = button->interactable;
    }
  }
  if (!kinds.empty()) json["kinds"] = std::move(kinds);
  if (!node.children().empty()) {
    Json children = Json::array();
    for (const auto& child : node.children()) {
      if (!child->destroyed()) children.push_back(TreeOf(*child));
    }
    json["children"] = std::move(children);
  }
  return json;
}

Json PrefJson(const engine::PrefEntry& entry) {
  switch (entry.type) {
    case engine::PrefType::Int:
      return Json{{"type", "int"}, {"value", entry.intValue}};
    // For example 0.1f widened to a double would print as 0.10000000149011612; formatted as a
    // float it is "0.1", and reading that back as a double prints 0.1.
    case engine::PrefType::Float:
      // The shortest text that reads back as the same float, not the widened double's 17 digits.
      return Json{{"type", "float"}, {"value", std::stod(fmt::format("{}", entry.floatValue))}};
    case engine::PrefType::String:
      return Json{{"type", "text"}, {"value", entry.stringValue}};
  }
  // Reached only by a type value outside the three cases, which gives a JSON null.
  return Json();
}

// Builds the same entry that Entries() gives, for one key. The type is asked first because each
// getter is typed, and only the field that belongs to that type is filled; PrefJson reads only
// that one.
std::optional<engine::PrefEntry> EntryOf(const engine::PrefStore& store, std::string_view key) {
  const auto type = store.TypeOf(key);
  if (!type) return std::nullopt;
  engine::PrefEntry entry;
  entry.key = std::string(key);
  entry.type = *type;
  if (*type == engine::PrefType::Int) entry.intValue = store.GetInt(key);
  if (*type == engine::PrefType::Float) entry.floatValue = store.GetFloat(key);
  if (*type == engine::PrefType::String) entry.stringValue = store.GetString(key);
  return entry;
}

// The rest of the line after `lastWord`, for values that may hold spaces.
std::string_view Rest(std::string_view line, std::string_view lastWord) {
  // `lastWord` must be a view into `line` itself, since its offset comes from subtracting the two
  // pointers; an equal string stored elsewhere would give a meaningless offset. With the line
  // `pref-set title text  Ann Lee ` and the word "text", the rest is "Ann Lee": the ends are
  // trimmed and inner spaces kept. The raw line is used, so a # in the rest is kept as text too.
  std::string_view rest = line.substr(static_cast<size_t>(lastWord.data() + lastWord.size() - line.data()));
  while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
  while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.remove_suffix(1);
  return rest;
}

// The active button NAME names: two panels may each have a "claimBtn", and a player taps the one shown.
// The walk enters active nodes only, so a node reached is active in the hierarchy.
engine::Button* ActiveButton(engine::Node& node, std::string_view name) {
  // Leaving here prunes the whole subtree, which is what makes every node reached active in the
  // hierarchy.
  if (node.destroyed() || !node.activeSelf()) return nullptr;
  // A node that matches but has no Button does not end the search: its children and then its
  // siblings are still tried. The first match in depth-first order wins. Whether the button is
  // interactable is not looked at here; Pointer reports that with its own message.
  if (node.MatchesPath(name)) {
    if (auto* button = node.GetComponent<engine::Button>()) return button;
  }
  for (const auto& child : node.children()) {
    if (engine::Button* button = ActiveButton(*child, name)) return button;
  }
  return nullptr;
}

// The active scene is searched before the persistent nodes, so when both show a button of that
// name the scene's is taken. Null when neither has one.
engine::Button* FindActiveButton(engine::Engine& engine, std::string_view name) {
  if (engine::Scene* scene = engine.activeScene()) {
    if (engine::Button* button = ActiveButton(scene->root(), name)) return button;
  }
  return ActiveButton(engine.persistentRoot(), name);
}

}  // namespace

std::string DriverCommand::Form() const {
  return arguments.empty() ? std::string(name) : fmt::format("{} {}", name, arguments);
}

// The table is a function-local static, built on the first call and kept to the end of the
// program, so the pointers FindDriverCommand hands out stay valid. Being a friend of Driver lets
// it name the private handlers. Several entries may share a handler, which then tells them apart
// by the first word: Pointer serves tap, press and release, NodeQuery serves text and active.
std::span<const DriverCommand> DriverCommands() {
  // The README's command list holds exactly these, with these forms and help lines (a test compares them).
  static const std::array kCommands = {
      DriverCommand{"wait", "SECONDS", "run SECONDS of game time at the fixed step", &Driver::Wait},
      DriverCommand{"frames", "N", "run N frames at the fixed step", &Driver::Frames},
      DriverCommand{"tap", "NAME", "press and release the active button NAME in one frame (a click)",
                    &Driver::Pointer},
      DriverCommand{"press", "NAME", "pointer down on the active button NAME", &Driver::Pointer},
      DriverCommand{"release", "NAME", "pointer up on the button NAME", &Driver::Pointer},
      DriverCommand{"key", "back", "the device back key", &Driver::Key},
      DriverCommand{"focus", "on|off", "the app gains / loses focus", &Driver::Focus},
      DriverCommand{"network", "on|off", "the connection comes back / is lost", &Driver::Network},
      DriverCommand{"clock", "+SECONDS",
                    "the player moves the device clock (-SECONDS: back); the trusted time does not follow",
                    &Driver::Clock},
      DriverCommand{"restart", "", "quit the app (store kept) and start it again from the title",
                    &Driver::Restart},
      DriverCommand{"rv", "offer|none|complete|close",
                    "rewarded videos played by the script: offered from now on, no ad network, the one "
                    "playing watched to the end / closed early",
                    &Driver::Videos},
      DriverCommand{"text", "NAME", "the text of the node NAME", &Driver::NodeQuery},
      DriverCommand{"active", "NAME", "whether the node NAME is active", &Driver::NodeQuery},
      DriverCommand{"tree", "[NAME]", "the node tree (names, kinds, active, texts, interactable), or NAME's",
                    &Driver::Tree},
      DriverCommand{"prefs", "[KEY...]", "the preference store with types: every key, or the given ones",
                    &Driver::Prefs},
      DriverCommand{"pref-set", "KEY int|float|text VALUE",
                    "write one value to the preference store and commit it", &Driver::PrefSet},
      DriverCommand{"dump", "", "the inspected fields of every live manager", &Driver::Dump},
      DriverCommand{"log", "", "the log lines since the last `log`", &Driver::Log},
      DriverCommand{"until", "NAME [SECONDS]",
                    "run frames until the node NAME is active, at most SECONDS (default 30); prints whether "
                    "it happened",
                    &Driver::Until},
      DriverCommand{"type", "NAME TEXT", "text entry into the input field NAME (the rest of the line)",
                    &Driver::Type},
      DriverCommand{"screenshot", "FILE.png", "save the frame as drawn (the desktop build only)",
                    &Driver::Screenshot},
      DriverCommand{"layout", "",
                    "what a reader would see wrong on screen now: labels cut or too small, things off the "
                    "canvas, controls overlapping or hidden, a layer drawn over a higher one",
                    &Driver::Layout},
  };
  return kCommands;
}

// The match is exact, upper and lower case included. The result points into the static table, so
// callers may keep it.
const DriverCommand* FindDriverCommand(std::string_view name) {
  for (const DriverCommand& command : DriverCommands()) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

// Two passes: the first finds the widest form, the second pads each form to it so the help texts
// line up. The widest now is the `pref-set` form with 33 characters, so `wait SECONDS`, with 12,
// gets 21 spaces of padding before the two that separate the columns.
std::string DriverCommandsHelp() {
  size_t width = 0;
  for (const DriverCommand& command : DriverCommands()) width = std::max(width, command.Form().size());
  std::string help = "Script commands (one a line, # starts a comment):\n";
  for (const DriverCommand& command : DriverCommands()) {
    help += fmt::format("  {:<{}}  {}\n", command.Form(), width, command.help);
  }
  return help;
}

// Each behaviour fills an Inspector of its own, so the fields of one never run into the next
// one's.
nlohmann::ordered_json DumpBehaviours(const engine::Engine& engine) {
  Json managers = Json::array();
  for (const engine::Behaviour* behaviour : engine.Behaviours()) {
    engine::Inspector inspector;
    behaviour->Inspect(inspector);
    managers.push_back(Json{
        {"kind", KindName(*behaviour)}, {"node", behaviour->node().Path()}, {"fields", inspector.fields()}});
  }
  return managers;
}

// A failed line sets the result to 1 for good, and later successes do not clear it. The quit check
// follows every line, failed ones included, because running frames for a command may be what made
// the game ask; the lines after it are then left unread. Flushing after each line lets a reader on
// the other end see an answer before the next command runs.
int Driver::Run(std::istream& script, std::ostream& out) {
  int result = 0;
  std::string line;
  while (std::getline(script, line)) {
    if (!Execute(line, out)) result = 1;
    if (QuitIfAsked(out)) break;
    out.flush();
  }
  return result;
}

bool Driver::QuitIfAsked(std::ostream& out) {
  if (!device_.QuitRequested()) return false;
  // The game asked to end (its quit question was answered yes): the run ends here, as the app would.
  Print(out, Json{{"quit", true}});
  out.flush();
  return true;
}

// `line` must outlive the call, since CommandCall holds views into it. Blank and comment lines
// succeed before anything else is checked, even when the game is gone. The handlers use `app_`
// without testing it, so the check here must stay ahead of the dispatch.
bool Driver::Execute(std::string_view line, std::ostream& out) {
  CommandCall call{line, Words(line)};
  if (call.words.empty()) return true;
  if (!app_) return Fail(out, "the game is not running: it failed to restart");
  // Set before the handler runs because Usage reads the form through this pointer.
  call.command = FindDriverCommand(call.words[0]);
  if (call.command == nullptr) return Fail(out, fmt::format("unknown command \"{}\"", call.words[0]));
  return (this->*call.command->handler)(call, out);
}

// Answers false like Fail, and needs `call.command` to be set, as it is for every handler reached
// through Execute.
bool Driver::Usage(const CommandCall& call, std::ostream& out) {
  return Fail(out, fmt::format("usage: {}", call.command->Form()));
}

bool Driver::Wait(const CommandCall& call, std::ostream& out) {
  // The argument count is tested before words[1] is read; with a wrong count the value stays empty
  // and falls into the usage error below.
  const auto seconds = call.args() == 1 ? Number(call.words[1]) : std::nullopt;
  if (!seconds || *seconds < 0) return Usage(call, out);
  const double step = app_->engine().fixedStep();
  // A part of a frame counts as a whole one: with a step of 1/60 s, 0.02 s is 1.2 steps and runs 2
  // frames. The 1e-9 absorbs rounding in the division, so 0.1 s, which may come out a hair above 6
  // steps, runs 6 frames and not 7.
  RunFrames(static_cast<uint64_t>(std::llround(std::ceil(*seconds / step - 1e-9))));
  return true;
}

bool Driver::Frames(const CommandCall& call, std::ostream& out) {
  const auto frames = call.args() == 1 ? Whole(call.words[1]) : std::nullopt;
  // A negative count must be refused before the cast below: -1 as an unsigned number would be an
  // enormous count of frames.
  if (!frames || *frames < 0) return Usage(call, out);
  RunFrames(static_cast<uint64_t>(*frames));
  return true;
}

// Runs no frame of its own; a script that wants the game to go on after the change follows it with
// `wait` or `frames`.
bool Driver::Focus(const CommandCall& call, std::ostream& out) {
  if (call.args() != 1 || (call.words[1] != "on" && call.words[1] != "off")) return Usage(call, out);
  app_->engine().SetFocus(call.words[1] == "on");
  return true;
}

bool Driver::Network(const CommandCall& call, std::ostream& out) {
  if (call.args() != 1 || (call.words[1] != "on" && call.words[1] != "off")) return Usage(call, out);
  // The state is kept here as well as in the switch, because `http_` is made anew at every start
  // of the game while this member lasts as long as the driver.
  networkOn_ = call.words[1] == "on";
  http_->SetOnline(networkOn_);
  return true;
}

bool Driver::Clock(const CommandCall& call, std::ostream& out) {
  const auto seconds = call.args() == 1 ? Number(call.words[1]) : std::nullopt;
  if (!seconds) return Usage(call, out);
  // Only the device clock moves and no frame runs, so game time stands still. Negative values are
  // allowed, as in `clock -3600` for an hour back.
  device_.Advance(engine::TimeSpan::FromSeconds(*seconds));
  return true;
}

bool Driver::Restart(const CommandCall& call, std::ostream& out) {
  if (call.args() != 0) return Usage(call, out);
  // The set holds plain pointers to buttons of the game about to be stopped. Left in place they
  // would dangle, and a new button at the same address would pass for one still held.
  heldButtons_.clear();
  StopApp();
  std::string error;
  // When the start fails, the driver stays without a game and Execute answers each later command
  // with an error.
  if (!StartApp(error)) return Fail(out, error);
  return true;
}

// Serves tap, press and release in three steps: find the active button by name, test whether a
// pointer at its centre would reach it, then queue the input and run one frame so that the game
// handles it before the next command.
bool Driver::Pointer(const CommandCall& call, std::ostream& out) {
  if (call.args() != 1) return Usage(call, out);
  const std::string_view command = call.words[0], name = call.words[1];
  engine::Engine& engine = app_->engine();
  engine::Button* button = FindActiveButton(engine, name);
  if (button == nullptr) return Fail(out, fmt::format("no active button named \"{}\"", name));
  // The pointer goes to the button's centre and reaches what the window's hit test says lies there.
  engine::PointerTargets targets;
  // Collected anew for each command, since the frames in between may have moved, shown or covered
  // things.
  targets.Collect(engine);
  const engine::PointerArea* cover = nullptr;
  const bool reached = engine::ReachesCentre(targets.areas(), button, &cover);
  std::string refusal;
  if (!reached) {
    // The reasons go from the most specific to the least: a button that is not interactable is
    // reported as such even if something also covers it, and "not on the screen" is what remains
    // when no covering node is known.
    refusal = !button->interactable ? fmt::format("button \"{}\" is not interactable", name)
              : cover != nullptr && cover->node != nullptr
                  ? fmt::format("button \"{}\" is covered by \"{}\"", name, cover->node->Path())
                  : fmt::format("button \"{}\" is not on the screen", name);
  }
  // erase answers how many entries it removed, so this branch is only for a button an earlier
  // `press` put in the set, and it drops it from the set at once. A release without a press goes
  // on to the general path below.
  if (command == "release" && heldButtons_.erase(button) > 0) {
    // A held button always hears its pointer come up (a parry must end); a click only if it is reached.
    engine.QueueInput([button, reached] { button->Release(reached); });
    // The frame runs before the answer, so the button has had its release even when the command
    // then fails because the pointer no longer reached it.
    RunFrames(1);
    return reached || Fail(out, refusal + ": released without a click");
  }
  // For a tap, a press, or a release of a button not held, nothing is queued and no frame runs
  // when the button cannot be reached, so the refusal leaves the game as it was.
  if (!reached) return Fail(out, refusal);
  if (command == "tap") engine.QueueInput([button] { button->Tap(); });
  if (command == "press") {
    engine.QueueInput([button] { button->Press(); });
    // Remembered so that a later `release` lets this button go even if it has been covered in the
    // meantime.
    heldButtons_.insert(button);
  }
  if (command == "release") engine.QueueInput([button] { button->Release(true); });
  // One frame delivers the queued input. The queued functions hold a plain pointer to the button,
  // so they should run now, before another command can remove it.
  RunFrames(1);
  return true;
}

bool Driver::Key(const CommandCall& call, std::ostream& out) {
  if (call.args() != 1 || call.words[1] != "back") return Usage(call, out);
  // The key is only queued here; the frame that follows handles it.
  app_->engine().QueueBackKey();
  RunFrames(1);
  return true;
}

// Find also reaches inactive nodes, unlike the button search, so `active` can answer false instead
// of failing with "no node".
bool Driver::NodeQuery(const CommandCall& call, std::ostream& out) {
  if (call.args() != 1) return Usage(call, out);
  const engine::Node* node = app_->engine().Find(call.words[1]);
  if (node == nullptr) return Fail(out, fmt::format("no node named \"{}\"", call.words[1]));
  if (call.words[0] == "active") {
    // Both flags are given because they can differ: a node switched on under a parent that is off
    // has "activeSelf" true and "active" false.
    Print(out, Json{{"node", node->Path()},
                    {"active", node->activeInHierarchy()},
                    {"activeSelf", node->activeSelf()}});
    return true;
  }
  const auto* text = node->GetComponent<engine::Text>();
  if (text == nullptr) return Fail(out, fmt::format("node \"{}\" has no text", node->Path()));
  Print(out, Json{{"node", node->Path()}, {"text", text->text}});
  return true;
}

bool Driver::Tree(const CommandCall& call, std::ostream& out) {
  if (call.args() > 1) return Usage(call, out);
  engine::Engine& engine = app_->engine();
  if (call.args() == 1) {
    const engine::Node* node = engine.Find(call.words[1]);
    if (node == nullptr) return Fail(out, fmt::format("no node named \"{}\"", call.words[1]));
    Print(out, Json{{"tree", TreeOf(*node)}});
    return true;
  }
  Json tree;
  // Without an active scene the "scene" key is left out; "persistent" is always there.
  if (engine.activeScene() != nullptr) tree["scene"] = TreeOf(engine.activeScene()->root());
  tree["persistent"] = TreeOf(engine.persistentRoot());
  Print(out, Json{{"tree", std::move(tree)}});
  return true;
}

bool Driver::Prefs(const CommandCall& call, std::ostream& out) {
  const engine::PrefStore& store = app_->prefs();
  Json prefs = Json::object();
  if (call.args() == 0) {
    for (const auto& entry : store.Entries()) prefs[entry.key] = PrefJson(entry);
  } else {
    for (size_t i = 1; i < call.words.size(); ++i) {
      const auto entry = EntryOf(store, call.words[i]);
      // A key the store does not have is not an error: it prints {"type": null} with no "value",
      // so a script can check that something is absent. Asking for the same key twice prints it
      // once.
      prefs[std::string(call.words[i])] = entry ? PrefJson(*entry) : Json{{"type", nullptr}};
    }
  }
  Print(out, Json{{"prefs", std::move(prefs)}});
  return true;
}

bool Driver::PrefSet(const CommandCall& call, std::ostream& out) {
  // At least three arguments are needed before words[3] may be read. The int and float forms then
  // insist on exactly three, while text may go on to the end of the line.
  if (call.args() < 3) return Usage(call, out);
  const std::string_view key = call.words[1], type = call.words[2], value = call.words[3];
  engine::PrefStore& store = app_->prefs();
  // The typed forms name the value's kind, which says more than the general one.
  auto typedUsage = [&](std::string_view form) {
    return Fail(out, fmt::format("usage: pref-set KEY {}", form));
  };
  if (type == "int") {
    const auto whole = Whole(value);
    // The range is checked on the long long, before the cast could change the value: 2147483647 is
    // stored, 2147483648 gets the usage error.
    if (call.args() != 3 || !whole || *whole < INT32_MIN || *whole > INT32_MAX) return typedUsage("int N");
    store.SetInt(key, static_cast<int>(*whole));
  } else if (type == "float") {
    const auto number = call.args() == 3 ? Number(value) : std::nullopt;
    if (!number) return typedUsage("float X");
    // A double beyond a float's range would be stored as an infinity.
    if (!std::isfinite(static_cast<float>(*number))) {
      return Fail(out, fmt::format("pref-set: {} is beyond the range of a float", value));
    }
    store.SetFloat(key, static_cast<float>(*number));
  } else if (type == "text") {
    // The value is cut from the raw line after the type word, not from the split words, so the
    // spaces inside it stay as typed.
    store.SetString(key, Rest(call.line, call.words[2]));
  } else {
    return Usage(call, out);
  }
  // Every refusal above has already returned, so the store is saved only after a value was really
  // set.
  store.Save();
  return true;
}

bool Driver::Layout(const CommandCall& /*call*/, std::ostream& out) {
  // Loaded once and kept for later `layout` commands. If the fonts cannot be loaded the member
  // stays null, so the next `layout` tries again.
  if (!textLayout_) {
    std::string error;
    auto roles = FontRoles::Load(error);
    if (!roles) return Fail(out, error);
    textLayout_ = std::make_unique<TextLayout>(std::move(*roles));
  }
  // Labels without a font of their own take the plain font of the player's language, as drawn.
  std::string role;
  // With no localization manager alive the role stays empty and is passed on like that.
  if (const auto* localization = LocalizationManager::Instance)
    role = localization->PlainFont(DataCtrl::GameFont());
  LayoutCheck check(*textLayout_, role);
  Json problems = Json::array();
  // Problems found are the answer, not a failure: the command succeeds either way, and a script
  // must look for an empty "layout" list.
  for (const LayoutProblem& problem : check.Run(app_->engine())) {
    problems.push_back(Json{{"node", problem.node}, {"kind", problem.kind}, {"detail", problem.detail}});
  }
  Print(out, Json{{"layout", std::move(problems)}});
  return true;
}

bool Driver::Dump(const CommandCall& /*call*/, std::ostream& out) {
  Print(out, Json{{"dump", DumpBehaviours(app_->engine())}});
  return true;
}

bool Driver::Log(const CommandCall& /*call*/, std::ostream& out) {
  Json lines = Json::array();
  // Take hands over the captured lines, so each is printed by one `log` only.
  for (const auto& logLine : log_.Take()) {
    lines.push_back(Json{{"level", engine::ToString(logLine.level)}, {"text", logLine.text}});
  }
  Print(out, Json{{"log", std::move(lines)}});
  return true;
}

bool Driver::Until(const CommandCall& call, std::ostream& out) {
  // One argument gives the default of 30 seconds. A wrong count gets that value too, but the count
  // test below refuses it; with two arguments a second word that is not a number leaves it empty.
  const auto seconds = call.args() == 2 ? Number(call.words[2]) : std::optional<double>(30.0);
  if (call.args() < 1 || call.args() > 2 || !seconds || *seconds < 0) return Usage(call, out);
  const engine::Engine& engine = app_->engine();
  // Read before the frames run, so "seconds" below is the game time that really passed and not the
  // limit given.
  const double start = engine.clock().time;
  const bool happened = RunUntil(call.words[1], *seconds);
  Print(out, Json{{"until", std::string(call.words[1])},
                  {"happened", happened},
                  {"seconds", engine.clock().time - start}});
  // Running out of time is not a failure either: the script's result stays 0, and "happened" tells
  // the two cases apart.
  return true;
}

bool Driver::Videos(const CommandCall& call, std::ostream& out) {
  // offer: videos can be watched from now on; none: no ad network; complete / close: the video playing
  // now is watched to the end / closed early.
  if (call.args() != 1) return Usage(call, out);
  const std::string_view what = call.words[1];
  if (what == "offer") {
    // A repeated `offer` keeps the object that is there, so it does not drop a video that is
    // playing.
    if (!videos_) videos_ = std::make_unique<ScriptedRewardedVideo>();
    videos_->available = true;
    return true;
  }
  if (what == "none") {
    videos_.reset();
    return true;
  }
  if (what != "complete" && what != "close") return Usage(call, out);
  if (!videos_ || !videos_->playing()) return Fail(out, "no rewarded video is playing");
  // Read before the video ends, while the check above still guarantees that playing() holds a
  // value.
  const std::string placement(AdPlacementName(*videos_->playing()));
  if (what == "complete") {
    videos_->Complete();
  } else {
    videos_->Close();
  }
  // Lets the game run a frame with the outcome before the answer is printed.
  RunFrames(1);
  Print(out, Json{{"rv", std::string(what)}, {"placement", placement}});
  return true;
}

bool Driver::Type(const CommandCall& call, std::ostream& out) {
  if (call.args() < 1) return Usage(call, out);
  engine::Engine& engine = app_->engine();
  engine::Node* node = engine.Find(call.words[1]);
  engine::InputField* field = node != nullptr ? node->GetComponent<engine::InputField>() : nullptr;
  // The order matters: a field that is not null implies a node that is not null, so the later
  // tests may use both.
  if (field == nullptr || !node->activeInHierarchy() || !field->interactable) {
    return Fail(out, fmt::format("no active input field named \"{}\"", call.words[1]));
  }
  // What the window's text input does: the field takes the focus, then the typed text.
  const std::string typed(Rest(call.line, call.words[1]));
  // The text is captured as a copy, so the queued function does not depend on the script line.
  // With no text after the name it is empty, and the field is set to empty.
  engine.QueueInput([field, typed] {
    field->Focus();
    field->SetText(typed);
  });
  RunFrames(1);
  return true;
}

// It has a table entry so that the help lists it, but headless it always fails, so a script that
// uses it ends with the result 1.
bool Driver::Screenshot(const CommandCall& /*call*/, std::ostream& out) {
  // The window answers this command before the driver sees it; headless there is no frame to save.
  return Fail(out, "screenshot needs the desktop build");
}

}  // namespace game
