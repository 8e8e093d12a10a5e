/*
 * Wires a game to an in-process publisher through a counting HTTP wrapper, then steps it until the
 * services settle; game and publisher read time from the same device, which moves only in Step.
 */
#include "bench/online_game.h"

#include <cstdlib>

#include "engine/log/log.h"

namespace bench {

OnlineGame::OnlineGame(bool sqlite, int settleFrames) {
  engine::Log::SetConsole(false);
  constexpr const char* kHost = "http://publisher.local";
  game::GameOptions options;
  options.settings.apiHost = kHost;
  options.settings.timeHost = std::string(kHost) + devserver::PublisherApi::kPlainTimePath;
  options.settings.geolocationHost = kHost;
  options.settings.signingSecret = "benchmark-signing-secret";
  devserver::PublisherOptions publisher;
  // Both sides must hold the same secret, and it has to be set before `publisher` is moved from
  // below.
  publisher.signingSecret = options.settings.signingSecret;
  publisher_ =
      std::make_unique<devserver::PublisherApi>(std::move(publisher), [this] { return device_.UtcNow(); });
  http_ = std::make_unique<devserver::InProcessHttp>(*publisher_);
  watched_ = std::make_unique<WatchedHttp>(*http_);
  options.http = watched_.get();
  options.dataDir = folder_.Path();
  options.memoryStore = !sqlite;
  options.remoteOverrides = {{"InputTutorial", "0"}};
  std::string error;
  app_ = game::GameApp::Create(options, device_, error);
  // Aborting here lets Step, engine() and the destructor use app_ unchecked.
  if (!app_) {
    engine::Log::Critical("[BENCH] The game does not start: {}", error);
    std::abort();
  }
  app_->Start();
  app_->LoadGameScene();
  for (int i = 0; i < settleFrames; ++i) Step();
}

OnlineGame::~OnlineGame() {
  // The game goes first, while the HTTP objects, device and folder it was given still exist.
  app_->engine().Quit();
  app_.reset();
}

void OnlineGame::Step() {
  device_.Advance(engine::TimeSpan::FromSeconds(app_->engine().fixedStep()));
  app_->engine().Step();
}

}  // namespace bench
