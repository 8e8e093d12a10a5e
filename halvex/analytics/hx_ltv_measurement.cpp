/*
 * Keeps a running revenue total as text in the engine's preference store. AddRevenue reads the
 * stored text, adds the new amount, writes the sum back and raises the event. Without a store the
 * total reads as zero, and a new revenue is dropped with no event.
 */
#include "halvex/analytics/hx_ltv_measurement.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/store/pref_store.h"
#include "halvex/analytics/hx_invariant_number.h"

namespace halvex {
namespace {

engine::PrefStore* Prefs() {
  engine::Engine* engine = engine::Engine::Current();
  return engine != nullptr ? engine->prefs() : nullptr;
}

}  // namespace

engine::Event<double>& HXLTVMeasurement::OnNewRevenueTracked() {
  static engine::Event<double> event;
  return event;
}

std::string HXLTVMeasurement::GetLtv() {
  const engine::PrefStore* prefs = Prefs();
  return prefs != nullptr ? prefs->GetString(kKey, "0") : std::string("0");
}

double HXLTVMeasurement::GetLtvValue() {
  return ParseInvariantNumber(GetLtv());
}

void HXLTVMeasurement::AddRevenue(double revenue) {
  if (!std::isfinite(revenue) || revenue < 0) {
    engine::Log::Warning("[HX Analytics] A revenue of {} is not tracked", revenue);
    return;
  }
  engine::PrefStore* prefs = Prefs();
  if (prefs == nullptr) return;
  const std::string last = GetLtv();
  // Stored "12.5" plus a revenue of 0.25 becomes "12.75"; a stored text that is not a number
  // counts as 0.
  const double total = ParseInvariantNumber(last) + revenue;
  const std::string stored = InvariantNumberText(total);
  prefs->SetString(kKey, stored);
  engine::Log::Info(
      "[HX Analytics] LTV Stored: \n- Last Stored LTV: {}\n- Current Revenue tracked: {}\n- New LTV stored: "
      "{}",
      last, InvariantNumberText(revenue), stored);
  // Raised after the write, so a listener that reads the stored total finds this revenue in it.
  OnNewRevenueTracked().Raise(total);
}

}  // namespace halvex
