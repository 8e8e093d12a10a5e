#pragma once
// The publisher's web API in-process for scenario tests, on real time: its clock is the scenario's
// device clock less what the test moved that clock by as a player would. So a test tells a player who
// sets the device clock (MoveDeviceClock) from time that really passes (Away, and the frames).

#include <memory>

#include "devserver/in_process_http.h"
#include "devserver/publisher_api.h"
#include "engine/device/scripted_device.h"
#include "engine/net/switched_http.h"
#include "game/app/game_app.h"

namespace game::testing {

class RealTimePublisher {
 public:
  RealTimePublisher() = default;
  RealTimePublisher(const RealTimePublisher&) = delete;
  RealTimePublisher& operator=(const RealTimePublisher&) = delete;

  // Points the game of `options` at this publisher.
  void Serve(GameOptions& options) {
    options.http = &network;
    options.settings.apiHost = "http://publisher.local";
  }
  // The device whose clock the publisher's real time is read from.
  void Follow(engine::ScriptedDevice& device) {
    device_ = &device;
    shift_ = engine::TimeSpan();
  }

  // The player sets the device clock; real time does not move.
  void MoveDeviceClock(engine::TimeSpan span) {
    device_->Advance(span);
    shift_ += span;
  }
  // Real time passes without a frame: the device clock and the publisher's move together.
  void Away(engine::TimeSpan span) { device_->Advance(span); }
  engine::DateTime Now() const {
    return device_ != nullptr ? device_->UtcNow() - shift_ : engine::DateTime();
  }

  devserver::PublisherApi api{{}, [this] { return Now(); }};
  devserver::InProcessHttp publisher{api};
  engine::SwitchedHttp network{publisher, true};

 private:
  engine::ScriptedDevice* device_ = nullptr;
  engine::TimeSpan shift_;
};

}  // namespace game::testing
