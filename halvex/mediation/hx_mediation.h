#pragma once
// The game's door to ad mediation: whether an ad of each format is ready, and showing or hiding one.
// Nothing that goes wrong inside reaches the caller; a show with an answer that cannot happen answers
// false at once. The game itself asks for rewarded videos only.

#include <functional>
#include <string>

#include "halvex/mediation/hx_mediation_callbacks.h"

namespace halvex {

class HXMediation {
 public:
  static HXMediationCallbacks* Callbacks();
  static bool IsRewardedReady();
  static bool IsInterstitialReady();
  static bool IsBannerReady();
  static bool IsMrecReady();
  static bool IsAppOpenReady();
  static void ShowRewarded(std::function<void(bool)> rewardedCallback,
                           const std::string& placementName = "default");
  // `displayCallback(true)` once the interstitial was displayed and closed, false when it was not.
  static void ShowInterstitial(const std::string& placementName = "default",
                               std::function<void(bool)> displayCallback = nullptr);
  static void ShowBanner(const std::string& placementName = "default");
  static void HideBanner();
  static void ShowMrec(const std::string& placementName = "default");
  static void HideMrec();
  static void ShowAppOpen(const std::string& placementName = "default");
  // App-open ads are shown only while every condition added holds.
  static void AddAppOpenCondition(std::function<bool()> condition);
  static void ForceInitializeAds();
  // Seconds of game time since the last interstitial was displayed.
  static double TimeSinceLastInterstitial();
};

}  // namespace halvex
