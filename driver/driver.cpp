/*
 * Runs the game in fixed steps on a simulated device, with the publisher's API either inside the
 * process or at a given address. Create checks the options, sets up the device, points the
 * settings at the publisher, claims a data folder and starts the app; if one of these fails it
 * returns null with an error text. RunFrames advances device and engine together, and RunUntil
 * builds on it to wait for a node. Teardown goes from the app to its HTTP clients, then the log,
 * then a temporary data folder.
 */
#include "driver/driver.h"

#include <fmt/format.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <random>

#include "devserver/in_process_http.h"
#include "devserver/publisher_api.h"
#include "engine/device/system_device.h"
#include "engine/loop/engine.h"
#include "engine/net/curl_http.h"
#include "engine/net/lockstep_http.h"
#include "engine/scene/node.h"

namespace game {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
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

}  // namespace

std::unique_ptr<Driver> Driver::Create(DriverOptions options, std::string& error) {
  std::unique_ptr<Driver> driver(new Driver(std::move(options)));
  const DriverOptions& o = driver->options_;
  if (o.fps <= 0 || o.fps > 1000) {
    error = fmt::format("--fps must be between 1 and 1000, not {}", o.fps);
    return nullptr;
  }

  engine::SystemDevice system;
  // Needed before the time is parsed: a `now` without a zone is local time at this offset, so
  // 12:00 at plus 60 minutes becomes 11:00 UTC.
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
    // Unknown is both the result for a name that is not recognised and a value that can be asked
    // for, so it is an error only when that word was not given.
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
  // Without `api`, the time and geolocation hosts in the settings are overwritten with the
  // in-process address; with it, a host that was set is kept.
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
  // The publisher keeps real time: the device clock less what the player moved it by (`clock`).
  Driver* self = driver.get();
  // If the device reads 12:30 after the player moved it on by 30 minutes, the publisher says
  // 12:00. The driver owns the publisher, so `self` stays valid as long as the callback is used.
  driver->publisher_ = std::make_unique<devserver::PublisherApi>(
      std::move(publisher), [self] { return self->device_.UtcNow() - self->clockShift_; });
  game.remoteOverrides = o.remoteOverrides;
  game.culture = o.culture ? engine::Culture::FromName(*o.culture) : engine::Culture::FromSystemLocale();
  if (o.dataDir.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "arenhold-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      error = "cannot create a temporary data folder";
      return nullptr;
    }
    // Set only for a folder made here: the destructor deletes that one and leaves a given data
    // folder alone.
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
  // The wrapper goes first because it was built on a reference to the client under it.
  http_.reset();
  publisherHttp_.reset();
  if (options_.api) {
    // The callback looks at app_ when it is called, not now: the client is made before the game,
    // so its time is 0 until app_ is set.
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
  // A stop request is seen between frames, never inside one. The device moves first, so the
  // frame's code already reads the new time.
  for (uint64_t i = 0; i < frames && stopRequested_ == 0; ++i) {
    device_.Advance(step);
    engine.Step();
    if (frameHook_) frameHook_();
  }
}

bool Driver::RunUntil(std::string_view name, double seconds) {
  engine::Engine& engine = app_->engine();
  const double end = engine.clock().time + seconds;
  while (true) {
    // Looked up afresh before each frame, since a frame may create or destroy nodes. If the node
    // is already active, the result is true with no frame run.
    const engine::Node* node = engine.Find(name);
    if (node != nullptr && node->activeInHierarchy()) return true;
    // Summed steps carry rounding error; without the small tolerance, a clock a hair short of
    // `end` would cost one extra frame.
    if (engine.clock().time >= end - 1e-9) return false;
    RunFrames(1);
  }
}

}  // namespace game
