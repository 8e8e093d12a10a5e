#include "halvex/mediation/hx_mediation_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "halvex/consent/hx_user_consent_manager.h"
#include "halvex/remote_config/hx_remote_config.h"
#include "halvex/remote_config/hx_remote_config_manager.h"
#include "platform/ads/house_ad_network.h"

namespace halvex {
namespace {

// The platform the ad units are chosen for: the desktop build serves the Android units, as the store
// build it stands in for does.
constexpr HXPlatform kCurrentPlatform = HXPlatform::Android;

std::string_view PlatformName(HXPlatform platform) {
  switch (platform) {
    case HXPlatform::IOS:
      return "IOS";
    case HXPlatform::Amazon:
      return "Amazon";
    case HXPlatform::Android:
      break;
  }
  return "Android";
}

template <typename T>
T Member(const nlohmann::ordered_json& object, const char* key, T fallback) {
  if (!object.is_object()) return fallback;
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if constexpr (std::is_same_v<T, std::string>) {
    return it->is_string() ? it->template get<std::string>() : fallback;
  } else if constexpr (std::is_same_v<T, bool>) {
    return it->is_boolean() ? it->template get<bool>() : fallback;
  } else {
    if (!it->is_number()) return fallback;
    const double value = it->template get<double>();
    return std::isfinite(value) ? static_cast<T>(value) : fallback;
  }
}

platform::HouseAdNetworkSettings NetworkSettings(const nlohmann::ordered_json& json) {
  platform::HouseAdNetworkSettings settings;
  const auto& network = json.contains("network") ? json["network"] : nlohmann::ordered_json();
  settings.networkName = Member(network, "name", settings.networkName);
  settings.revenuePerImpression = Member(network, "revenuePerImpression", settings.revenuePerImpression);
  settings.loadSeconds = Member(network, "loadSeconds", settings.loadSeconds);
  settings.fillRate = Member(network, "fillRate", settings.fillRate);
  settings.videoSeconds = Member(network, "videoSeconds", settings.videoSeconds);
  if (network.is_object() && network.contains("units") && network["units"].is_array()) {
    for (const auto& unit : network["units"]) {
      const std::string id = Member(unit, "unitId", std::string());
      if (!id.empty())
        settings.units.push_back({id, Member(unit, "loadSeconds", -1.0), Member(unit, "fills", true)});
    }
  }
  return settings;
}

std::string Trim(std::string text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

HXMediationManager::HXMediationManager() = default;
HXMediationManager::~HXMediationManager() = default;

void HXMediationManager::InitializeCallbacks() {
  if (HXRemoteConfigManager* remote = HXRemoteConfigManager::Instance()) {
    for (int i = 0; i < kRemoteUnitKeys; ++i)
      remote->AddDefaultIfAbsent(fmt::format("max_ad_unit_{}", i), "");
    remote->AddDefaultIfAbsent(kAutoRetryKey, "1");
    remote->AddDefaultIfAbsent(kBackToBackKey, "1");
  }
  if (HXUserConsentManager* consent = HXUserConsentManager::Instance()) {
    Listen(consent->OnComplete.Subscribe([this] { Initialize(); }));
  }
  if (HXCore* core = HXCore::Instance()) {
    Listen(core->Callbacks().OnAdsRemoved.Subscribe([this] {
      adsRemoved_ = true;
      AnswerPending(false);
    }));
  }
}

std::vector<HXAdUnit> HXMediationManager::RemoteUnits(HXAdType type, HXPlatform platform) {
  std::vector<HXAdUnit> units;
  for (int i = 0; i < kRemoteUnitKeys; ++i) {
    const std::string text = HXRemoteConfig::GetStringValue(fmt::format("max_ad_unit_{}", i));
    if (text.empty()) continue;
    std::optional<HXAdUnit> unit = HXAdUnit::ParseRemote(text);
    if (!unit || unit->unitId.empty() || unit->platform != platform || unit->adType != type) continue;
    units.push_back(std::move(*unit));
  }
  std::stable_sort(units.begin(), units.end(),
                   [](const HXAdUnit& a, const HXAdUnit& b) { return a.prio < b.prio; });
  return units;
}

void HXMediationManager::InitializeModule() {
  adsRemoved_ = adsRemoved_ || (HXCore::Instance() != nullptr && HXCore::Instance()->IsNoAd());
  if (adsRemoved_) {
    LogWarning("Ad will not initialize : Ads removed.");
    AnswerPending(false);
    InitializationComplete(true);
    return;
  }
  const auto settings = Settings();
  const nlohmann::ordered_json json = settings != nullptr ? settings->json : nlohmann::ordered_json::object();
  if (!HXRemoteConfig::GetBooleanValue(kBackToBackKey)) Log("Back to back ads are disabled");
  network_ = std::make_unique<platform::HouseAdNetwork>(NetworkSettings(json), engine().random(), node());
  BuildContainers();
  if (!HXRemoteConfig::GetBooleanValue(kAutoRetryKey)) Log("Automatic retries are disabled");
  ready_ = true;
  LoadAds();
  InitializationComplete(true);
  AnswerPending(true);
}

void HXMediationManager::ClearInitialization() {
  AnswerPending(false);
}

void HXMediationManager::BuildContainers() {
  containers_.clear();
  const auto settings = Settings();
  const nlohmann::ordered_json defaults = settings != nullptr && settings->json.contains("defaultUnits")
                                              ? settings->json["defaultUnits"]
                                              : nlohmann::ordered_json();
  const nlohmann::ordered_json forPlatform =
      defaults.is_object() && defaults.contains(PlatformName(kCurrentPlatform))
          ? defaults[std::string(PlatformName(kCurrentPlatform))]
          : nlohmann::ordered_json();
  for (HXAdType type :
       {HXAdType::Banner, HXAdType::Interstitial, HXAdType::Rewarded, HXAdType::MREC, HXAdType::AppOpen}) {
    std::vector<HXAdUnit> units = RemoteUnits(type, kCurrentPlatform);
    if (units.empty()) {
      const std::string fallback =
          Trim(Member(forPlatform, std::string(HXAdTypeName(type)).c_str(), std::string()));
      if (!fallback.empty()) units.push_back(HXAdUnit{fallback, type, kCurrentPlatform, 0, -1, ""});
    }
    for (HXAdUnit& unit : units) unit.unitId = Trim(unit.unitId);
    auto container = std::make_unique<HXAdUnitContainer>(type, std::move(units), *network_);
    Listen(
        container->OnImpression.Subscribe([this, type](const std::string& placement, const HXAdInfo& info) {
          callbacks_.OnAdImpression.Raise(type, placement, info);
        }));
    containers_.push_back(std::move(container));
  }
}

void HXMediationManager::LoadAds() {
  Log("Initialize Ads");
  for (auto& container : containers_) container->LoadFirst();
}

const HXAdUnitContainer* HXMediationManager::Container(HXAdType type) const {
  for (const auto& container : containers_)
    if (container->AdType() == type) return container.get();
  return nullptr;
}

bool HXMediationManager::IsRewardedReady() const {
  if (adsRemoved_ || !ready_) return false;
  const HXAdUnitContainer* rewarded = Container(HXAdType::Rewarded);
  return rewarded != nullptr && rewarded->IsReady();
}

void HXMediationManager::Refuse(const std::function<void(bool)>& callback, const std::string& placementName,
                                std::string_view why) {
  engine::Log::Warning("[HX Mediation] Rewarded video not shown for {}: {}", placementName, why);
  if (callback) callback(false);
}

void HXMediationManager::ShowRewarded(std::function<void(bool)> callback, const std::string& placementName) {
  callbacks_.ShowRV.Raise(placementName);
  if (adsRemoved_) {
    LogWarning("Ad will not load : Ads removed.");
    Refuse(callback, placementName, "ads are removed for this session");
    return;
  }
  if (!ready_) {
    // Not started yet: held until the mediation has started (or is known not to).
    if (GetInitializationStatus() == InitializationStatus::COMPLETED) {
      Refuse(callback, placementName, "the mediation failed to start");
    } else {
      pending_.push_back({std::move(callback), placementName});
    }
    return;
  }
  HXAdUnitContainer* rewarded = nullptr;
  for (auto& container : containers_)
    if (container->AdType() == HXAdType::Rewarded) rewarded = container.get();
  if (rewarded == nullptr || rewarded->showRequested()) {
    Refuse(callback, placementName, rewarded == nullptr ? "no rewarded unit" : "a video is already playing");
    return;
  }
  auto shared = std::make_shared<std::function<void(bool)>>(std::move(callback));
  if (!rewarded->Show(placementName, [shared](bool ok) {
        if (*shared) (*shared)(ok);
      })) {
    Refuse(*shared, placementName, "no video is ready");
  }
}

void HXMediationManager::AnswerPending(bool canShow) {
  std::vector<PendingShow> pending = std::exchange(pending_, {});
  for (PendingShow& show : pending) {
    if (canShow) {
      ShowRewarded(std::move(show.callback), show.placement);
    } else {
      Refuse(show.callback, show.placement, "the mediation did not start");
    }
  }
}

void HXMediationManager::Update(float dt) {
  if (network_ == nullptr) return;
  network_->Tick(dt);
  for (auto& container : containers_) container->Tick(dt);
}

void HXMediationManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("initialized", IsInitialized());
  inspector.Field("adsRemoved", adsRemoved_);
  inspector.Field("rewardedReady", IsRewardedReady());
  if (const HXAdUnitContainer* rewarded = Container(HXAdType::Rewarded)) {
    std::vector<std::string> units;
    for (const auto& ad : rewarded->AdUnitsOrdered()) units.push_back(ad->AdUnitId());
    inspector.Field("rewardedUnits", units);
    inspector.Field("rewardedCycle", rewarded->cycle());
  }
}

}  // namespace halvex
