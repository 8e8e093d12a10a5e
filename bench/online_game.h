#pragma once
// The game as a player runs it, for the benchmarks: the title and the game scene with every outside
// service answering (remote configuration, clock, location, consent, and so the analytics and
// attribution journal), served in-process by the publisher's own handlers, on the memory or the real
// SQLite store. Without a publisher the consent flow never ends and the analytics path, which every
// victory and purchase takes, would not be measured at all.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "devserver/in_process_http.h"
#include "devserver/publisher_api.h"
#include "engine/device/scripted_device.h"
#include "engine/loop/engine.h"
#include "engine/net/http.h"
#include "engine/store/testing/temp_folder.h"
#include "game/app/game_app.h"

namespace bench {

// The publisher's answers, counted: a frame that sent a request or received an answer is a frame that
// talked to the network (the SDK's connection probe, twice a minute), told apart from the fight's own.
class WatchedHttp : public engine::Http {
 public:
  explicit WatchedHttp(engine::Http& inner) : inner_(inner) {}
  engine::HttpRequestId Send(engine::HttpRequest request, engine::HttpHandler done) override {
    ++exchanges_;
    return inner_.Send(std::move(request), std::move(done));
  }
  void Cancel(engine::HttpRequestId id) override { inner_.Cancel(id); }
  void Poll() override {
    const size_t before = inner_.PendingCount();
    inner_.Poll();
    if (inner_.PendingCount() < before) ++exchanges_;
  }
  size_t PendingCount() const override { return inner_.PendingCount(); }
  // Requests sent and polls that answered, so far.
  uint64_t exchanges() const { return exchanges_; }

 private:
  engine::Http& inner_;
  uint64_t exchanges_ = 0;
};

class OnlineGame {
 public:
  // Starts at the title, goes to the game scene and plays `settleFrames` frames so that the services
  // have answered. A returning player: no tutorial.
  explicit OnlineGame(bool sqlite, int settleFrames = 120);
  ~OnlineGame();
  OnlineGame(const OnlineGame&) = delete;
  OnlineGame& operator=(const OnlineGame&) = delete;

  engine::Engine& engine() { return app_->engine(); }
  engine::ScriptedDevice& device() { return device_; }
  const WatchedHttp& http() const { return *watched_; }
  // One frame at the fixed step, the device clock moving with it.
  void Step();

 private:
  engine::TempFolder folder_;
  engine::ScriptedDevice device_;
  std::unique_ptr<devserver::PublisherApi> publisher_;
  std::unique_ptr<devserver::InProcessHttp> http_;
  std::unique_ptr<WatchedHttp> watched_;
  std::unique_ptr<game::GameApp> app_;
};

}  // namespace bench
