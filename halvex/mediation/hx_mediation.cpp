/*
 * Forwards the game's static calls to the mediation manager, if one exists. Queries and commands
 * go through OnManager, which supplies a fallback when there is no manager and puts the call under
 * a guard. Shows that carry an answer first pass AnswerWithoutMediation, so their caller still
 * hears false when no manager could give the answer. The other commands do nothing in that case
 * and are not remembered for later.
 */
#include "halvex/mediation/hx_mediation.h"

#include <exception>

#include "engine/log/log.h"
#include "halvex/core/hx_guard.h"
#include "halvex/mediation/hx_mediation_manager.h"

namespace halvex {
namespace {

// Runs `action` on the running mediation; what it throws is logged as critical under `what`.
template <typename Result, typename Action>
Result OnManager(const char* what, Result fallback, Action action) {
  // The fallback serves twice: the guard gets it for an action that throws, and the lambda returns
  // it when there is no manager. Result is deduced from it, so it must have the type the action
  // returns.
  return HXGuarded(HXGuardLog("[HX Mediation] "), {"An exception was raised ", what, "\n"}, fallback, [&] {
    HXMediationManager* manager = HXMediationManager::Existing();
    return manager != nullptr ? action(*manager) : fallback;
  });
}

// A show with an answer and no mediation to run it answers false at once.
bool AnswerWithoutMediation(const char* format, const std::function<void(bool)>& callback,
                            const std::string& placementName) {
  // The result says whether the show has been dealt with here: true means the callback was already
  // answered and the caller must stop, false means the manager is there to take over.
  if (HXMediationManager::Existing() != nullptr) return false;
  engine::Log::Warning("[HX Mediation] {} not shown for {}: the mediation is not running", format,
                       placementName);
  if (callback) callback(false);
  return true;
}

}  // namespace

HXMediationCallbacks* HXMediation::Callbacks() {
  HXMediationManager* manager = HXMediationManager::Existing();
  // Null until the mediation runs, so whoever subscribes through this must check it, and must ask
  // again later if it came too early.
  return manager != nullptr ? &manager->Callbacks() : nullptr;
}

bool HXMediation::IsRewardedReady() {
  // Not ready is also the reading when the mediation is not running or the query throws, so a
  // caller needs no separate check.
  return OnManager("during IsRewardedReady", false,
                   [](HXMediationManager& m) { return m.IsRewardedReady(); });
}

bool HXMediation::IsInterstitialReady() {
  return OnManager("during IsInterstitialReady", false,
                   [](HXMediationManager& m) { return m.IsReady(HXAdType::Interstitial); });
}

bool HXMediation::IsBannerReady() {
  return OnManager("during IsBannerReady", false,
                   [](HXMediationManager& m) { return m.IsReady(HXAdType::Banner); });
}

bool HXMediation::IsMrecReady() {
  return OnManager("during IsMrecReady", false,
                   [](HXMediationManager& m) { return m.IsReady(HXAdType::MREC); });
}

bool HXMediation::IsAppOpenReady() {
  return OnManager("during IsAppOpenReady", false,
                   [](HXMediationManager& m) { return m.IsReady(HXAdType::AppOpen); });
}

void HXMediation::ShowRewarded(std::function<void(bool)> rewardedCallback, const std::string& placementName) {
  // This has to come before the lambda below, which moves the callback away; without a manager
  // that lambda would not run and the callback would go unanswered.
  if (AnswerWithoutMediation("Rewarded video", rewardedCallback, placementName)) return;
  // OnManager needs a value to return, so actions without a result use a 0 that is ignored.
  OnManager("while Showing Rewarded Ad", 0, [&](HXMediationManager& m) {
    m.ShowRewarded(std::move(rewardedCallback), placementName);
    return 0;
  });
}

void HXMediation::ShowInterstitial(const std::string& placementName,
                                   std::function<void(bool)> displayCallback) {
  if (AnswerWithoutMediation("Interstitial", displayCallback, placementName)) return;
  OnManager("while Showing Interstitial Ad", 0, [&](HXMediationManager& m) {
    m.ShowInterstitial(placementName, std::move(displayCallback));
    return 0;
  });
}

void HXMediation::ShowBanner(const std::string& placementName) {
  OnManager("while Showing Banner Ad", 0, [&](HXMediationManager& m) {
    m.ShowBanner(placementName);
    return 0;
  });
}

void HXMediation::HideBanner() {
  OnManager("while Hiding Banner Ad", 0, [](HXMediationManager& m) {
    m.HideBanner();
    return 0;
  });
}

void HXMediation::ShowMrec(const std::string& placementName) {
  OnManager("while Showing MREC Ad", 0, [&](HXMediationManager& m) {
    m.ShowMrec(placementName);
    return 0;
  });
}

void HXMediation::HideMrec() {
  OnManager("while Hiding MREC Ad", 0, [](HXMediationManager& m) {
    m.HideMrec();
    return 0;
  });
}

void HXMediation::ShowAppOpen(const std::string& placementName) {
  OnManager("while Showing App Open Ad", 0, [&](HXMediationManager& m) {
    m.ShowAppOpen(placementName);
    return 0;
  });
}

void HXMediation::AddAppOpenCondition(std::function<bool()> condition) {
  // A condition added before the manager exists is dropped, so it has to be added once the
  // mediation is running.
  OnManager("while Adding an App Open condition", 0, [&](HXMediationManager& m) {
    m.AddAppOpenCondition(std::move(condition));
    return 0;
  });
}

void HXMediation::ForceInitializeAds() {
  OnManager("while Initializing Ads", 0, [](HXMediationManager& m) {
    m.ForceInitializeAds();
    return 0;
  });
}

double HXMediation::TimeSinceLastInterstitial() {
  // The 0.0 given without a manager reads the same as an interstitial displayed this very moment.
  return OnManager("during TimeSinceLastInterstitial", 0.0,
                   [](HXMediationManager& m) { return m.TimeSinceLastInterstitial(); });
}

}  // namespace halvex
