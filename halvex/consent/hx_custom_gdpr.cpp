/*
 * Finds out where the player is, then either settles the consent at once or opens a window and
 * waits for its answer. InitSdk leads to OnLocation, which reuses a stored full acceptance,
 * accepts outside the privacy-law countries, or calls Show and leaves the start pending. In that
 * last case OnWindowValidated completes it. On each path that has a decision, UpdateConsent runs
 * before InitializationComplete, so the manager knows the decision when the flow ends.
 */
#include "halvex/consent/hx_custom_gdpr.h"

#include <fmt/format.h>

#include "engine/loop/engine.h"
#include "engine/net/http.h"
#include "engine/scene/node.h"
#include "halvex/consent/hx_cmp_adapter.h"

namespace halvex {

// Any type that names no other adapter shows the custom window: a mistyped remote value must still
// ask the player, never skip the question.
bool HXCustomGDPR::Selects(int type) const {
  if (type == kType) return true;
  if (type == HXCMPAdapter::kType) return false;
  LogError(fmt::format("GdprType {} names no consent adapter: the custom window is used", type));
  return true;
}

void HXCustomGDPR::InitSdk() {
  Log("Fetching localization...");
  engine::Http* http = engine().http();
  // Without a network object the location counts as unknown, so the start still completes instead
  // of waiting for a reply.
  if (http == nullptr) {
    OnLocation(std::nullopt);
    return;
  }
  // The callback captures this, so the request's id is kept for OnDestroy to cancel; 0 means that
  // no request is pending.
  locationRequest_ =
      LocalisationUtils::GetLocalisationCode(*http, [this](std::optional<LocationRecord> record) {
        locationRequest_ = 0;
        OnLocation(std::move(record));
      });
}

void HXCustomGDPR::OnLocation(std::optional<LocationRecord> record) {
  HXGDPRManager* manager = HXGDPRManager::Existing();
  if (manager == nullptr) {
    InitializationComplete(false);
    return;
  }
  // A record with an empty country code is as good as none, since the law check needs the country.
  const bool known = record.has_value() && !record->countryCode.empty();
  if (!known) {
    Log("Couldn't retrieve localisation code !");
  } else {
    Log(fmt::format("Localisation found : {{{} ; {}}}", record->countryCode, record->regionCode));
    manager->location = *record;
  }
  // Only a full acceptance is reused. A stored refusal falls through, so a player in a privacy-law
  // country is asked again at each start until they accept.
  if (manager->IsGDPRAlreadyAnswered() && manager->GdprStatus().IsFullyAccepted()) {
    Log("GDPR already responded - Accepted ");
    UpdateConsent(manager->GdprStatus());
    InitializationComplete(true);
    return;
  }
  if (!known) {
    // Nobody could be asked: the stored answer (a refusal) or "nothing accepted" holds for this run,
    // and nothing new is stored, so the next start that knows the country asks.
    LogWarning("The location is unknown: no answer is stored, the player is asked at the next start");
    UpdateConsent(manager->IsGDPRAlreadyAnswered() ? manager->GdprStatus() : HXGDPRStatus::NotAnswered(),
                  /*answered=*/false);
    InitializationComplete(true);
    return;
  }
  // The record is dereferenced only here, after the unknown case has returned. Show leaves the
  // initialization open until the player confirms.
  if (LocalisationUtils::isGDPRApplied(*record)) {
    Show();
    return;
  }
  Log("No need for GDPR");
  // This counts as a real answer and is stored, so the next start takes the already accepted
  // branch above, whatever the location lookup says then.
  UpdateConsent(HXGDPRStatus::FullyAccepted());
  InitializationComplete(true);
}

void HXCustomGDPR::RequestShow() {
  // A second request while a window is open brings that window back instead of building another
  // over it.
  if (currentGdpr_ != nullptr && !currentGdpr_->destroyed()) {
    currentGdpr_->ShowWindow();
    return;
  }
  const HXRemoteConfigManager* remote = HXRemoteConfigManager::Existing();
  const int display = remote != nullptr ? static_cast<int>(remote->NumberOr("GdprDisplay", 0)) : 0;
  const HXGdprWindowTemplate* chosen = nullptr;
  // The first template that matches and can be built wins. With templates 0 and 1 and a
  // GdprDisplay of 3 nothing matches, so the loop further down picks template 0, the first one
  // with a builder.
  for (const HXGdprWindowTemplate& window : gdprWindows) {
    if (window.RemoteConfigValue == display && window.create) {
      chosen = &window;
      break;
    }
  }
  if (chosen == nullptr) {
    for (const HXGdprWindowTemplate& window : gdprWindows) {
      if (window.create) {
        chosen = &window;
        break;
      }
    }
    if (chosen == nullptr) {
      // Without any window the player cannot be asked; the flow goes on with nothing accepted.
      LogError("No consent window exists: nothing is accepted and nothing is stored");
      UpdateConsent(HXGDPRStatus::NotAnswered(), /*answered=*/false);
      // RequestShow also runs when the consent is shown again after the start, and completion must
      // not be reported a second time.
      if (GetInitializationStatus() != InitializationStatus::COMPLETED) InitializationComplete(false);
      return;
    }
    LogError(fmt::format("No consent window for GdprDisplay {}: the window {} is shown instead", display,
                         chosen->RemoteConfigValue));
  }
  HXGDPRDisplayAbstract& window = chosen->create(node());
  // Flexibility has to be copied before Prepare, because the window's SetUp derives the starting
  // toggles from it. The subscription is made before the window is shown, so no confirmation can
  // be missed.
  window.RemoteConfigValue = chosen->RemoteConfigValue;
  window.Flexibility = chosen->Flexibility;
  window.Prepare();
  currentGdpr_ = &window;
  window_.clear();
  window_.push_back(
      window.OnValidated.Subscribe([this](const HXGDPRStatus& status) { OnWindowValidated(status); }));
  window.ShowWindow();
}

void HXCustomGDPR::OnWindowValidated(const HXGDPRStatus& status) {
  // The answer arrives by reference and the window that sent it is destroyed below, so a copy is
  // taken first.
  const HXGDPRStatus answer = status;
  window_.clear();
  if (currentGdpr_ != nullptr) currentGdpr_->node().Destroy();
  currentGdpr_ = nullptr;
  UpdateConsent(answer);
  // During the start this ends the step; for a window reopened later only the consent changes.
  if (GetInitializationStatus() != InitializationStatus::COMPLETED) InitializationComplete(true);
}

void HXCustomGDPR::OnDestroy() {
  if (locationRequest_ != 0 && engine().http() != nullptr) engine().http()->Cancel(locationRequest_);
  locationRequest_ = 0;
  window_.clear();
  HXGdprAbstract::OnDestroy();
}

void HXCustomGDPR::Inspect(engine::Inspector& inspector) const {
  inspector.Field("windowShown", currentGdpr_ != nullptr);
  inspector.Field("windows", static_cast<int>(gdprWindows.size()));
  inspector.Field("initialized", IsInitialized());
}

}  // namespace halvex
