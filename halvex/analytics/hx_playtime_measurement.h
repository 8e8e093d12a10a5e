#pragma once
// The player's lifetime play time ("hx_total_playtime" in the preference store, invariant seconds),
// for the attribution service. Measured on the engine's real-time clock, which never jumps with the
// wall clock: stored every 10 seconds and when the game loses focus; time without focus is not play.

#include <string_view>

#include "halvex/core/hx_singleton.h"

namespace halvex {

class HXPlaytimeMeasurement : public HXSingleton<HXPlaytimeMeasurement> {
 public:
  static constexpr std::string_view kTypeName = "HXPlaytimeMeasurement";
  static constexpr const char* kKey = "hx_total_playtime";
  static constexpr double kStoreEverySeconds = 10;

  // Stores, then answers the total in whole seconds.
  long long GetTotalPlaytime();

  void Start() override;
  void Update(float dt) override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnDestroy() override;
  void Inspect(engine::Inspector& inspector) const override;

 private:
  double Now() const;
  void Store();

  double reference_ = 0;
  double sinceStore_ = 0;
  bool playing_ = true;
};

}  // namespace halvex
