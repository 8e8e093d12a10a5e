#pragma once
// The older network-time utility: asks a second endpoint that answers the current time as plain text.
// One persistent object named "UTime" carries it, made by the first caller of Instance. Its answers come
// back through callbacks on the main thread, from the frame that polled them.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/text/date_time.h"

namespace engine {
class Engine;
}

namespace game {

class UTime : public engine::Behaviour {
 public:
  using ConnectionCallback = std::function<void(bool connected)>;
  using TimeCallback = std::function<void(bool success, const std::string& error, engine::DateTime time)>;

  ~UTime() override;

  // The one utility object, made (persistent, named "UTime") when there is none.
  static UTime& Instance(engine::Engine& engine);
  static UTime* Existing() { return _instance; }

  // The plain-text time endpoint's address from the settings; empty when none is configured.
  static std::string TimeServer();

  // Calls back with whether the endpoint answered without an error.
  void HasConnection(ConnectionCallback callback);
  // Calls back with (true, "", the time in UTC), or (false, the reason, the minimum date).
  void GetUtcTimeAsync(TimeCallback callback);

  // The endpoint's text as universal time: an invariant date and time, a zone in it converts it, a text
  // without one is the device's local time. Nullopt when it is not a date and time.
  static std::optional<engine::DateTime> ParseNetworkTime(std::string_view text,
                                                          engine::TimeSpan localOffset);

  void Inspect(engine::Inspector& inspector) const override;

 private:
  static inline UTime* _instance = nullptr;

  engine::Routine Connection(ConnectionCallback callback);
  engine::Routine UtcTime(TimeCallback callback);

  int requests_ = 0;
};

}  // namespace game
