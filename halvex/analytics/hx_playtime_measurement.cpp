/*
 * Adds up the time played with focus and keeps the total as text in the preference store. The mark
 * reference_ is the moment up to which time has been counted; Store adds what has passed since and
 * moves the mark to now, so no stretch counts twice. Update, focus loss, destruction and
 * GetTotalPlaytime all go through Store.
 */
#include "halvex/analytics/hx_playtime_measurement.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <string_view>

#include "engine/loop/engine.h"
#include "engine/store/pref_store.h"
#include "engine/text/scratch_text.h"
#include "halvex/analytics/hx_invariant_number.h"

namespace halvex {

double HXPlaytimeMeasurement::Now() const {
  return engine().clock().realTime;
}

void HXPlaytimeMeasurement::Start() {
  reference_ = Now();
  playing_ = engine().hasFocus();
}

void HXPlaytimeMeasurement::Update(float /*dt*/) {
  if (!playing_) return;
  sinceStore_ = Now() - reference_;
  if (sinceStore_ >= kStoreEverySeconds) Store();
}

void HXPlaytimeMeasurement::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) {
    // Time away was not play: count from now.
    reference_ = Now();
    playing_ = true;
    return;
  }
  // Must come before playing_ is cleared: with it false, Store counts 0 seconds and the last
  // stretch of play would be lost.
  Store();
  playing_ = false;
}

void HXPlaytimeMeasurement::OnDestroy() {
  Store();
}

void HXPlaytimeMeasurement::Store() {
  const double now = Now();
  const double seconds = playing_ ? std::max(0.0, now - reference_) : 0.0;
  reference_ = now;
  sinceStore_ = 0;
  engine::PrefStore* prefs = engine().prefs();
  if (prefs == nullptr) return;
  // Every few seconds of play: the texts are built in reused buffers.
  engine::ScratchText last;
  const std::optional<std::string_view> held = prefs->PeekString(kKey);
  // Copied before SetString replaces the value, because the log line below still shows the old
  // text.
  last.text().assign(held ? *held : std::string_view("0"));
  // Fractions stay in the total: 100.5 stored plus 10.25 gives 110.75, and only the output is cut
  // to 110. A negative stored total counts as 0.
  const double total = std::max(0.0, ParseInvariantNumber(last.text())) + seconds;
  engine::ScratchText stored;
  AppendInvariantNumber(stored, total);
  prefs->SetString(kKey, stored.text());
  engine::ScratchText since;
  AppendInvariantNumber(since, seconds);
  engine::Log::Debug(
      "[HX Analytics] Playtime Stored: \n- Last Stored Playtime: {}\n- Seconds Since Last Tracked: {}\n- New "
      "Playtime stored: {}\n- Output: {}",
      last.text(), since.text(), stored.text(), static_cast<long long>(std::floor(total)));
}

long long HXPlaytimeMeasurement::GetTotalPlaytime() {
  // Brings the seconds since the last store into the answer.
  Store();
  const engine::PrefStore* prefs = engine().prefs();
  const double total = prefs != nullptr ? ParseInvariantNumber(prefs->GetString(kKey, "0")) : 0;
  return static_cast<long long>(std::floor(total));
}

void HXPlaytimeMeasurement::Inspect(engine::Inspector& inspector) const {
  inspector.Field("playing", playing_);
}

}  // namespace halvex
