#include "driver/driver.h"

#include <cxxabi.h>
#include <fmt/format.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>
#include <typeinfo>

#include "devserver/in_process_http.h"
#include "devserver/publisher_api.h"
#include "engine/device/system_device.h"
#include "engine/loop/engine.h"
#include "engine/net/curl_http.h"
#include "engine/net/lockstep_http.h"
#include "engine/scene/node.h"
#include "engine/store/pref_store.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_targets.h"
#include "engine/ui/text.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

void Print(std::ostream& out, const Json& json) {
  // Texts come from saves and content; a broken byte must not end the script.
  out << json.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

bool Fail(std::ostream& out, std::string message) {
  Print(out, Json{{"error", std::move(message)}});
  return false;
}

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

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::optional<double> Number(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<long long> Whole(std::string_view text) {
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "game::GameManager" -> "GameManager": the class name as the game's design spells it.
std::string KindName(const engine::Component& component) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(component).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled != nullptr ? demangled : typeid(component).name();
  free(demangled);  // NOLINT(cppcoreguidelines-no-malloc): the demangler allocates with malloc
  if (size_t colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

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
    case engine::PrefType::Float:
      // The shortest text that reads back as the same float, not the widened double's 17 digits.
      return Json{{"type", "float"}, {"value", std::stod(fmt::format("{}", entry.floatValue))}};
    case engine::PrefType::String:
      return Json{{"type", "text"}, {"value", entry.stringValue}};
  }
  return Json();
}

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

// Sixteen letters and digits from the system's random source: a signing secret for one run.
std::string FreshSecret() {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device source;
  std::string secret;
  for (int i = 0; i < 16; ++i) secret += kAlphabet[source() % (sizeof(kAlphabet) - 1)];
  return secret;
}

std::string WithoutTrailingSlash(std::string text) {
  while (!text.empty() && text.back() == '/') text.pop_back();
  return text;
}

// The rest of the line after `count` words, for values that may hold spaces.
std::string_view Rest(std::string_view line, std::string_view lastWord) {
  std::string_view rest = line.substr(static_cast<size_t>(lastWord.data() + lastWord.size() - line.data()));
  while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
  while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.remove_suffix(1);
  return rest;
}

// The active button NAME names: two panels may each have a "claimBtn", and a player taps the one shown.
// The walk enters active nodes only, so a node reached is active in the hierarchy.
engine::Button* ActiveButton(engine::Node& node, std::string_view name) {
  if (node.destroyed() || !node.activeSelf()) return nullptr;
  if (node.MatchesPath(name)) {
    if (auto* button = node.GetComponent<engine::Button>()) return button;
  }
  for (const auto& child : node.children()) {
    if (engine::Button* button = ActiveButton(*child, name)) return button;
  }
  return nullptr;
}

engine::Button* FindActiveButton(engine::Engine& engine, std::string_view name) {
  if (engine::Scene* scene = engine.activeScene()) {
    if (engine::Button* button = ActiveButton(scene->root(), name)) return button;
  }
  return ActiveButton(engine.persistentRoot(), name);
}

}  // namespace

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

std::unique_ptr<Driver> Driver::Create(DriverOptions options, std::string& error) {
  std::unique_ptr<Driver> driver(new Driver(std::move(options)));
  const DriverOptions& o = driver->options_;
  if (o.fps <= 0 || o.fps > 1000) {
    error = fmt::format("--fps must be between 1 and 1000, not {}", o.fps);
    return nullptr;
  }

  engine::SystemDevice system;
  const engine::TimeSpan offset =
      o.tzOffsetMinutes ? engine::TimeSpan::FromMinutes(*o.tzOffsetMinutes) : system.UtcOffset();
  driver->device_.SetUtcOffset(offset);
  if (o.now) {
    const auto now = engine::DateTime::ParseIso8601(*o.now, offset);
    if (!now) {
      error = fmt::format("--now \"{}\" is not an ISO 8601 date and time", *o.now);
      return nullptr;
    }
    // A time without a zone is the device's local wall clock.
    driver->device_.SetUtcNow(now->ToUniversalTime(offset));
  } else {
    driver->device_.SetUtcNow(system.UtcNow());
  }
  if (o.deviceLanguage) {
    driver->device_.language = engine::SystemLanguageFromName(*o.deviceLanguage);
    if (driver->device_.language == engine::SystemLanguage::Unknown &&
        !EqualsNoCase(*o.deviceLanguage, "Unknown")) {
      error = fmt::format("--device-language \"{}\" is not a language", *o.deviceLanguage);
      return nullptr;
    }
  } else {
    driver->device_.language = system.SystemLanguageValue();
  }
  driver->device_.appVersion = ARENHOLD_VERSION;

  GameOptions& game = driver->gameOptions_;
  game.seed = o.seed;
  game.memoryStore = o.memoryStore;
  game.balancing = o.balancing;
  // Every service of the publisher at the address the driver talks to: a dev server, or the in-process
  // one (whose name is never resolved: its requests go straight to the handlers).
  engine::Settings& settings = game.settings;
  settings = o.settings;
  const std::string base = WithoutTrailingSlash(o.api ? *o.api : std::string(kInProcessPublisher));
  settings.apiHost = base;
  if (!o.api || settings.timeHost.empty()) settings.timeHost = base + devserver::PublisherApi::kPlainTimePath;
  if (!o.api || settings.geolocationHost.empty()) settings.geolocationHost = base;
  if (!o.api && settings.signingSecret.empty()) {
    // Both ends of the in-process publisher share one secret, made for this run only.
    settings.signingSecret = FreshSecret();
  }
  settings.RegisterSecrets();
  devserver::PublisherOptions publisher = o.publisher;
  publisher.signingSecret = settings.signingSecret;
  publisher.apiKey = settings.apiKey;
  publisher.geolocationKey = settings.geolocationKey;
  engine::ScriptedDevice* device = &driver->device_;
  driver->publisher_ =
      std::make_unique<devserver::PublisherApi>(std::move(publisher), [device] { return device->UtcNow(); });
  game.remoteOverrides = o.remoteOverrides;
  game.culture = o.culture ? engine::Culture::FromName(*o.culture) : engine::Culture::FromSystemLocale();
  if (o.dataDir.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "arenhold-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      error = "cannot create a temporary data folder";
      return nullptr;
    }
    driver->tempDir_ = pattern;
    game.dataDir = driver->tempDir_;
  } else {
    game.dataDir = o.dataDir;
  }
  driver->folder_ = engine::DataFolder::Claim(game.dataDir, error);
  if (!driver->folder_) return nullptr;
  engine::Log::OpenFile(game.dataDir / "logs");
  if (!driver->StartApp(error)) return nullptr;
  return driver;
}

Driver::~Driver() {
  StopApp();
  engine::Log::CloseFile();
  if (!tempDir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(tempDir_, ignored);
  }
}

bool Driver::StartApp(std::string& error) {
  http_.reset();
  publisherHttp_.reset();
  if (options_.api) {
    publisherHttp_ = std::make_unique<engine::LockstepHttp>(std::make_unique<engine::CurlHttp>(), [this] {
      return app_ != nullptr ? app_->engine().clock().time : 0.0;
    });
  } else {
    publisherHttp_ = std::make_unique<devserver::InProcessHttp>(*publisher_);
  }
  http_ = std::make_unique<engine::SwitchedHttp>(*publisherHttp_, networkOn_);
  gameOptions_.http = http_.get();
  app_ = GameApp::Create(gameOptions_, device_, error);
  if (!app_) return false;
  app_->engine().SetFixedStep(1.0 / options_.fps);
  app_->Start();
  if (options_.startInGame) app_->LoadGameScene();
  return true;
}

void Driver::StopApp() {
  if (!app_) return;
  app_->engine().Quit();
  app_.reset();
  // After the game: its objects may cancel their requests while they are destroyed.
  http_.reset();
  publisherHttp_.reset();
}

void Driver::RunFrames(uint64_t frames) {
  engine::Engine& engine = app_->engine();
  const engine::TimeSpan step = engine::TimeSpan::FromSeconds(engine.fixedStep());
  for (uint64_t i = 0; i < frames; ++i) {
    device_.Advance(step);
    engine.Step();
    if (frameHook_) frameHook_();
  }
}

bool Driver::RunUntil(std::string_view name, double seconds) {
  engine::Engine& engine = app_->engine();
  const double end = engine.clock().time + seconds;
  while (true) {
    const engine::Node* node = engine.Find(name);
    if (node != nullptr && node->activeInHierarchy()) return true;
    if (engine.clock().time >= end - 1e-9) return false;
    RunFrames(1);
  }
}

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

bool Driver::Execute(std::string_view line, std::ostream& out) {
  const std::vector<std::string_view> words = Words(line);
  if (words.empty()) return true;
  const std::string_view command = words[0];
  const size_t args = words.size() - 1;
  if (!app_) return Fail(out, "the game is not running: it failed to restart");
  engine::Engine& engine = app_->engine();
  auto usage = [&](std::string_view form) { return Fail(out, fmt::format("usage: {}", form)); };

  if (command == "wait") {
    const auto seconds = args == 1 ? Number(words[1]) : std::nullopt;
    if (!seconds || *seconds < 0) return usage("wait SECONDS");
    const double step = engine.fixedStep();
    RunFrames(static_cast<uint64_t>(std::llround(std::ceil(*seconds / step - 1e-9))));
    return true;
  }
  if (command == "frames") {
    const auto frames = args == 1 ? Whole(words[1]) : std::nullopt;
    if (!frames || *frames < 0) return usage("frames N");
    RunFrames(static_cast<uint64_t>(*frames));
    return true;
  }
  if (command == "focus") {
    if (args != 1 || (words[1] != "on" && words[1] != "off")) return usage("focus on|off");
    engine.SetFocus(words[1] == "on");
    return true;
  }
  if (command == "network") {
    if (args != 1 || (words[1] != "on" && words[1] != "off")) return usage("network on|off");
    networkOn_ = words[1] == "on";
    http_->SetOnline(networkOn_);
    return true;
  }
  if (command == "clock") {
    const auto seconds = args == 1 ? Number(words[1]) : std::nullopt;
    if (!seconds) return usage("clock +SECONDS");
    device_.Advance(engine::TimeSpan::FromSeconds(*seconds));
    return true;
  }
  if (command == "restart") {
    if (args != 0) return usage("restart");
    heldButtons_.clear();
    StopApp();
    std::string error;
    if (!StartApp(error)) return Fail(out, error);
    return true;
  }
  if (command == "tap" || command == "press" || command == "release") {
    if (args != 1) return usage(fmt::format("{} NAME", command));
    engine::Button* button = FindActiveButton(engine, words[1]);
    if (button == nullptr) {
      return Fail(out, fmt::format("no active button named \"{}\"", words[1]));
    }
    // The pointer goes to the button's centre and reaches what the window's hit test says lies there.
    engine::PointerTargets targets;
    targets.Collect(engine);
    const engine::PointerArea* cover = nullptr;
    const bool reached = engine::ReachesCentre(targets.areas(), button, &cover);
    std::string refusal;
    if (!reached) {
      refusal = !button->interactable ? fmt::format("button \"{}\" is not interactable", words[1])
                : cover != nullptr && cover->node != nullptr
                    ? fmt::format("button \"{}\" is covered by \"{}\"", words[1], cover->node->Path())
                    : fmt::format("button \"{}\" is not on the screen", words[1]);
    }
    if (command == "release" && heldButtons_.erase(button) > 0) {
      // A held button always hears its pointer come up (a parry must end); a click only if it is reached.
      engine.QueueInput([button, reached] { button->Release(reached); });
      RunFrames(1);
      return reached || Fail(out, refusal + ": released without a click");
    }
    if (!reached) return Fail(out, refusal);
    if (command == "tap") engine.QueueInput([button] { button->Tap(); });
    if (command == "press") {
      engine.QueueInput([button] { button->Press(); });
      heldButtons_.insert(button);
    }
    if (command == "release") engine.QueueInput([button] { button->Release(true); });
    RunFrames(1);
    return true;
  }
  if (command == "key") {
    if (args != 1 || words[1] != "back") return usage("key back");
    engine.QueueBackKey();
    RunFrames(1);
    return true;
  }
  if (command == "text" || command == "active") {
    if (args != 1) return usage(fmt::format("{} NAME", command));
    const engine::Node* node = engine.Find(words[1]);
    if (node == nullptr) return Fail(out, fmt::format("no node named \"{}\"", words[1]));
    if (command == "active") {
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
  if (command == "tree") {
    if (args > 1) return usage("tree [NAME]");
    const engine::Node* node = nullptr;
    if (args == 1) {
      node = engine.Find(words[1]);
      if (node == nullptr) return Fail(out, fmt::format("no node named \"{}\"", words[1]));
      Print(out, Json{{"tree", TreeOf(*node)}});
      return true;
    }
    Json tree;
    if (engine.activeScene() != nullptr) tree["scene"] = TreeOf(engine.activeScene()->root());
    tree["persistent"] = TreeOf(engine.persistentRoot());
    Print(out, Json{{"tree", std::move(tree)}});
    return true;
  }
  if (command == "prefs") {
    const engine::PrefStore& store = app_->prefs();
    Json prefs = Json::object();
    if (args == 0) {
      for (const auto& entry : store.Entries()) prefs[entry.key] = PrefJson(entry);
    } else {
      for (size_t i = 1; i < words.size(); ++i) {
        const auto entry = EntryOf(store, words[i]);
        prefs[std::string(words[i])] = entry ? PrefJson(*entry) : Json{{"type", nullptr}};
      }
    }
    Print(out, Json{{"prefs", std::move(prefs)}});
    return true;
  }
  if (command == "pref-set") {
    if (args < 3) return usage("pref-set KEY int|float|text VALUE");
    const std::string_view key = words[1], type = words[2];
    engine::PrefStore& store = app_->prefs();
    if (type == "int") {
      const auto value = Whole(words[3]);
      if (args != 3 || !value || *value < INT32_MIN || *value > INT32_MAX) return usage("pref-set KEY int N");
      store.SetInt(key, static_cast<int>(*value));
    } else if (type == "float") {
      const auto value = args == 3 ? Number(words[3]) : std::nullopt;
      if (!value) return usage("pref-set KEY float X");
      // A double beyond a float's range would be stored as an infinity.
      if (!std::isfinite(static_cast<float>(*value))) {
        return Fail(out, fmt::format("pref-set: {} is beyond the range of a float", words[3]));
      }
      store.SetFloat(key, static_cast<float>(*value));
    } else if (type == "text") {
      store.SetString(key, Rest(line, words[2]));
    } else {
      return usage("pref-set KEY int|float|text VALUE");
    }
    store.Save();
    return true;
  }
  if (command == "dump") {
    Print(out, Json{{"dump", DumpBehaviours(engine)}});
    return true;
  }
  if (command == "log") {
    Json lines = Json::array();
    for (const auto& logLine : log_.Take()) {
      lines.push_back(Json{{"level", engine::ToString(logLine.level)}, {"text", logLine.text}});
    }
    Print(out, Json{{"log", std::move(lines)}});
    return true;
  }
  if (command == "until") {
    const auto seconds = args == 2 ? Number(words[2]) : std::optional<double>(30.0);
    if (args < 1 || args > 2 || !seconds || *seconds < 0) return usage("until NAME [SECONDS]");
    const double start = engine.clock().time;
    const bool happened = RunUntil(words[1], *seconds);
    Print(out, Json{{"until", std::string(words[1])},
                    {"happened", happened},
                    {"seconds", engine.clock().time - start}});
    return true;
  }
  if (command == "rv") {
    // offer: videos can be watched from now on; none: no ad network; complete / close: the video playing
    // now is watched to the end / closed early.
    if (args != 1) return usage("rv offer|none|complete|close");
    const std::string_view what = words[1];
    if (what == "offer") {
      if (!videos_) videos_ = std::make_unique<ScriptedRewardedVideo>();
      videos_->available = true;
    } else if (what == "none") {
      videos_.reset();
    } else if (what == "complete" || what == "close") {
      if (!videos_ || !videos_->playing()) return Fail(out, "no rewarded video is playing");
      const std::string placement(AdPlacementName(*videos_->playing()));
      if (what == "complete") {
        videos_->Complete();
      } else {
        videos_->Close();
      }
      RunFrames(1);
      Print(out, Json{{"rv", std::string(what)}, {"placement", placement}});
      return true;
    } else {
      return usage("rv offer|none|complete|close");
    }
    return true;
  }
  if (command == "type") {
    if (args < 1) return usage("type NAME TEXT");
    engine::Node* node = engine.Find(words[1]);
    engine::InputField* field = node != nullptr ? node->GetComponent<engine::InputField>() : nullptr;
    if (field == nullptr || !node->activeInHierarchy() || !field->interactable) {
      return Fail(out, fmt::format("no active input field named \"{}\"", words[1]));
    }
    // What the window's text input does: the field takes the focus, then the typed text.
    const std::string typed(Rest(line, words[1]));
    engine.QueueInput([field, typed] {
      field->Focus();
      field->SetText(typed);
    });
    RunFrames(1);
    return true;
  }
  if (command == "screenshot") return Fail(out, "screenshot needs the desktop build");
  return Fail(out, fmt::format("unknown command \"{}\"", command));
}

}  // namespace game
