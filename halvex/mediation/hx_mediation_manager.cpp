/*
 * Runs the game's ads from the end of the consent flow to the answer each caller of a show hears.
 * InitializeCallbacks hooks the module to the consent flow and to ad removal; InitializeModule
 * then creates the network, gives it the player's consent, builds and loads the containers and
 * replays the shows held in pending_. Rewarded, interstitial, banner and rectangle shows pass
 * ShowAllowed and HeldUntilStarted before they reach their container, while an app-open show is
 * not held. Two flags steer this: adsRemoved_ blocks shows once set, and ready_ turns true after
 * the containers exist.
 */
#include "halvex/mediation/hx_mediation_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "halvex/consent/hx_gdpr_manager.h"
#include "halvex/consent/hx_user_consent.h"
#include "halvex/consent/hx_user_consent_manager.h"
#include "halvex/remote_config/hx_remote_config.h"
#include "halvex/remote_config/hx_remote_config_manager.h"
#include "platform/ads/house_ad_network.h"

namespace halvex {
namespace {

// The platform the ad units are chosen for: the desktop build serves the Android units, as the store
// build it stands in for does.
constexpr HXPlatform kCurrentPlatform = HXPlatform::Android;

// The result is a key under "defaultUnits" in the settings, so the spelling must match the JSON.
// Android leaves the switch and shares the final return.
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

// Reads one optional setting. A missing key, a value of another JSON type or an object that is
// none gives `fallback`, so "fillRate": "0.5" written as text keeps the default instead of
// throwing.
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
    // Numbers are read as double whatever T is, and a non-finite one is dropped before the cast,
    // which would be undefined for an integer T.
    const double value = it->template get<double>();
    return std::isfinite(value) ? static_cast<T>(value) : fallback;
  }
}

// Each setting falls back on the value the settings struct starts with, so the JSON needs to name
// only what differs.
platform::HouseAdNetworkSettings NetworkSettings(const nlohmann::ordered_json& json) {
  platform::HouseAdNetworkSettings settings;
  // The conditional makes a temporary, either a copy of the member or a null value, and the
  // reference keeps it alive to the end of the function. The contains() check must come first,
  // because operator[] on a const object requires the key to exist.
  const auto& network = json.contains("network") ? json["network"] : nlohmann::ordered_json();
  settings.networkName = Member(network, "name", settings.networkName);
  settings.revenuePerImpression = Member(network, "revenuePerImpression", settings.revenuePerImpression);
  settings.loadSeconds = Member(network, "loadSeconds", settings.loadSeconds);
  settings.fillRate = Member(network, "fillRate", settings.fillRate);
  settings.videoSeconds = Member(network, "videoSeconds", settings.videoSeconds);
  settings.interstitialSeconds = Member(network, "interstitialSeconds", settings.interstitialSeconds);
  if (network.is_object() && network.contains("units") && network["units"].is_array()) {
    for (const auto& unit : network["units"]) {
      const std::string id = Member(unit, "unitId", std::string());
      // A unit entry without a text id cannot be matched to an ad unit and is skipped; the entries
      // after it are still read.
      if (!id.empty())
        settings.units.push_back({id, Member(unit, "loadSeconds", -1.0), Member(unit, "fills", true)});
    }
  }
  return settings;
}

std::string Trim(std::string text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  // A first character was found, so a last one exists too and the length is at least 1. For "  a
  // b" plus a line break, first is 2 and last is 4, which gives three characters, "a b".
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

HXMediationManager::HXMediationManager() = default;
// Constructor and destructor are defined here because the header only forward-declares the network
// that network_ owns. Members die in reverse order, so the containers, which were given a
// reference to the network, go before it.
HXMediationManager::~HXMediationManager() = default;

void HXMediationManager::InitializeCallbacks() {
  if (HXRemoteConfigManager* remote = HXRemoteConfigManager::Instance()) {
    // Registers max_ad_unit_0 to max_ad_unit_99, the same range RemoteUnits reads.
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
      // The flag is set before the held shows are answered: a callback that asks for another ad
      // from inside its answer is then refused at once instead of being put back into pending_.
      adsRemoved_ = true;
      AnswerPending(false);
      // Nothing of an ad stays on screen once ads are gone for the session.
      HideView(HXAdType::Banner);
      HideView(HXAdType::MREC);
    }));
  }
}

// A text that does not parse, has no unit id, or belongs to another platform or format is passed
// over without a message, and the later keys are still read. An empty result makes BuildContainers
// use the default unit.
std::vector<HXAdUnit> HXMediationManager::RemoteUnits(HXAdType type, HXPlatform platform) {
  std::vector<HXAdUnit> units;
  for (int i = 0; i < kRemoteUnitKeys; ++i) {
    const std::string text = HXRemoteConfig::GetStringValue(fmt::format("max_ad_unit_{}", i));
    if (text.empty()) continue;
    std::optional<HXAdUnit> unit = HXAdUnit::ParseRemote(text);
    if (!unit || unit->unitId.empty() || unit->platform != platform || unit->adType != type) continue;
    units.push_back(std::move(*unit));
  }
  // Stability keeps key order among equals: b with priority 2, a with 1 and c with 2, in keys 0 to
  // 2, come out as a, b, c. A priority that was too long to parse is -1 and so sorts ahead of 0.
  std::stable_sort(units.begin(), units.end(),
                   [](const HXAdUnit& a, const HXAdUnit& b) { return a.prio < b.prio; });
  return units;
}

// The order of steps matters: the network must exist before it can take the consent or be passed
// to the containers, and the consent must be set before LoadAds so that the first loads already
// run under it.
void HXMediationManager::InitializeModule() {
  // Keeps a removal already heard through OnAdsRemoved and adds the one the core knows of. With
  // ads removed, network_ stays null and ready_ stays false.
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
  UpdateConsent();
  // A later answer (the consent shown again from the options) reaches the network at once.
  if (HXGDPRManager* gdpr = HXGDPRManager::Existing()) {
    Listen(gdpr->Callbacks().OnConsentUpdated.Subscribe([this](const HXGDPRStatus&) { UpdateConsent(); }));
  }
  BuildContainers();
  if (!HXRemoteConfig::GetBooleanValue(kAutoRetryKey)) Log("Automatic retries are disabled");
  // Must be set before AnswerPending(true): with ready_ still false, HeldUntilStarted would hold
  // or refuse the replayed shows instead of letting them through.
  ready_ = true;
  LoadAds();
  InitializationComplete(true);
  // The loads have only just begun. A held interstitial is therefore answered false if its ad has
  // not loaded yet, whereas a held banner stays requested in its container and appears later.
  AnswerPending(true);
}

void HXMediationManager::ClearInitialization() {
  AnswerPending(false);
}

// Every listed format gets a container, even one left without units, so callers have to check for
// an empty unit list as well as for null. The list order is also the order in which LoadAds starts
// the formats.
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
      // The default counts only when no remote unit of this format was found; the two are not
      // mixed. It gets priority 0 and a time-out of -1, which means none.
      const std::string fallback =
          Trim(Member(forPlatform, std::string(HXAdTypeName(type)).c_str(), std::string()));
      if (!fallback.empty()) units.push_back(HXAdUnit{fallback, type, kCurrentPlatform, 0, -1, ""});
    }
    for (HXAdUnit& unit : units) unit.unitId = Trim(unit.unitId);
    containers_.push_back(
        std::make_unique<HXAdUnitContainer>(type, std::move(units), *network_, &callbacks_));
  }
  // The containers raise their events through callbacks_, so the clock restarts when an
  // interstitial is displayed, not when it is requested or closed.
  Listen(callbacks_.OnAdDisplayed.Subscribe([this](HXAdType type, const std::string&, const HXAdInfo&) {
    if (type == HXAdType::Interstitial) sinceLastInterstitial_ = 0;
  }));
}

// Reads the current consent itself rather than the status an event carries, so the start and a
// later answer share one path. Before the network exists there is nothing to tell;
// InitializeModule calls it again then.
void HXMediationManager::UpdateConsent() {
  if (network_ == nullptr) return;
  const bool consent = HXUserConsent::HasFullConsent();
  Log(fmt::format("Consent updated : {}", consent ? "True" : "False"));
  network_->SetUserConsent(consent);
  network_->SetDoNotSell(!consent);
  const engine::Device* device = engine().device();
  // Set in both cases, so that a withdrawn consent also replaces the device id given under an
  // earlier one.
  network_->SetUserId(consent && device != nullptr ? device->DeviceUniqueId() : std::string());
}

void HXMediationManager::LoadAds() {
  Log("Initialize Ads");
  for (auto& container : containers_) container->LoadFirst();
}

// Null until BuildContainers has run, which is why callers check the result even for a format that
// will be built.
const HXAdUnitContainer* HXMediationManager::Container(HXAdType type) const {
  for (const auto& container : containers_)
    if (container->AdType() == type) return container.get();
  return nullptr;
}

HXAdUnitContainer* HXMediationManager::MutableContainer(HXAdType type) {
  for (auto& container : containers_)
    if (container->AdType() == type) return container.get();
  return nullptr;
}

bool HXMediationManager::IsReady(HXAdType type) const {
  if (adsRemoved_ || !ready_) return false;
  const HXAdUnitContainer* container = Container(type);
  return container != nullptr && container->IsReady();
}

// Logs before it answers, so the warning precedes whatever the callback does. An empty callback is
// allowed, as banners, rectangles and app-open ads have no caller waiting.
void HXMediationManager::Refuse(HXAdType type, const std::function<void(bool)>& callback,
                                const std::string& placementName, std::string_view why) {
  engine::Log::Warning("[HX Mediation] {} not shown for {}: {}",
                       type == HXAdType::Rewarded ? std::string_view("Rewarded video") : HXAdTypeName(type),
                       placementName, why);
  if (callback) callback(false);
}

void HXMediationManager::ShowRewarded(std::function<void(bool)> callback, const std::string& placementName) {
  // Raised before any check, so refused requests count too. A held show is replayed through
  // ShowFullScreen and does not raise it a second time.
  callbacks_.ShowRV.Raise(placementName);
  ShowFullScreen(HXAdType::Rewarded, std::move(callback), placementName);
}

void HXMediationManager::ShowInterstitial(const std::string& placementName,
                                          std::function<void(bool)> callback) {
  ShowFullScreen(HXAdType::Interstitial, std::move(callback), placementName);
}

void HXMediationManager::ShowFullScreen(HXAdType type, std::function<void(bool)> callback,
                                        const std::string& placementName) {
  // The short circuit matters: a show refused by ShowAllowed has been answered and must not be
  // held as well. When HeldUntilStarted holds it, the callback has been moved away and may not be
  // used here any more.
  if (!ShowAllowed(type, callback, placementName) || HeldUntilStarted(type, callback, placementName, false))
    return;
  HXAdUnitContainer* container = MutableContainer(type);
  // A container has room for one open show, so a second request of the format is refused without
  // disturbing the caller of the first.
  if (container == nullptr || container->showRequested()) {
    Refuse(type, callback, placementName, container == nullptr ? "no unit" : "an ad is already playing");
    return;
  }
  // Shared because the wrapper passed to Show is given away, yet the callback is still needed for
  // Refuse when Show returns false.
  auto shared = std::make_shared<std::function<void(bool)>>(std::move(callback));
  if (!container->Show(placementName, [shared](bool ok) {
        if (*shared) (*shared)(ok);
      })) {
    Refuse(type, *shared, placementName, "no ad is ready");
  }
}

bool HXMediationManager::ShowAllowed(HXAdType type, const std::function<void(bool)>& callback,
                                     const std::string& placementName) {
  callbacks_.OnShowRequested.Raise(type, placementName);
  if (!adsRemoved_) return true;
  LogWarning("Ad will not load : Ads removed.");
  Refuse(type, callback, placementName, "ads are removed for this session");
  return false;
}

// Has three outcomes: started, so the show goes on (false); initialization completed without
// ready_, so it is refused; otherwise it is stored and `callback` is moved out, leaving the
// caller's variable unusable.
bool HXMediationManager::HeldUntilStarted(HXAdType type, std::function<void(bool)>& callback,
                                          const std::string& placementName, bool latestOnly) {
  if (ready_) return false;
  if (GetInitializationStatus() == InitializationStatus::COMPLETED) {
    Refuse(type, callback, placementName, "the mediation failed to start");
    return true;
  }
  // Dropping entries without an answer is acceptable because the caller that sets latestOnly,
  // ShowView, passes no callback. Banner requests for "menu" and then "shop" leave "shop" alone in
  // the list.
  if (latestOnly) std::erase_if(pending_, [type](const PendingShow& show) { return show.type == type; });
  pending_.push_back({type, std::move(callback), placementName});
  return true;
}

void HXMediationManager::ShowView(HXAdType type, const std::string& placementName) {
  // The latest request of the format counts, as it would once the mediation runs.
  std::function<void(bool)> none;
  if (!ShowAllowed(type, none, placementName) || HeldUntilStarted(type, none, placementName, true)) return;
  HXAdUnitContainer* container = MutableContainer(type);
  if (container == nullptr || container->AdUnitsOrdered().empty()) {
    Refuse(type, nullptr, placementName, "no unit");
    return;
  }
  // False means no ad could be shown now. The request stays with the container, so this is logged
  // as a wait and not refused.
  if (!container->RequestShow(placementName))
    Log(fmt::format("{} for {} is shown once one has loaded", HXAdTypeName(type), placementName));
}

void HXMediationManager::HideView(HXAdType type) {
  // A request still held from before the start has to go too, or the hidden view would appear when
  // AnswerPending replays it.
  std::erase_if(pending_, [type](const PendingShow& show) { return show.type == type; });
  if (HXAdUnitContainer* container = MutableContainer(type)) container->Hide();
}

void HXMediationManager::ShowAppOpen(const std::string& placementName) {
  if (!ShowAllowed(HXAdType::AppOpen, nullptr, placementName)) return;
  // The conditions are asked on each request and the first that fails ends it with a plain log
  // line. No caller waits for an app-open ad, so there is nothing to answer.
  for (const auto& condition : appOpenConditions_) {
    if (condition && !condition()) {
      Log(fmt::format("App open ad not shown for {}: a condition does not hold", placementName));
      return;
    }
  }
  HXAdUnitContainer* container = MutableContainer(HXAdType::AppOpen);
  if (!ready_ || container == nullptr) {
    Refuse(HXAdType::AppOpen, nullptr, placementName, "the mediation is not running");
    return;
  }
  // Asks the network as well as the container, so the ad does not cut into a rewarded video or
  // interstitial. The ready_ check above must stay first, since it guarantees that network_ is
  // set.
  if (container->showRequested() || network_->IsShowing()) {
    Refuse(HXAdType::AppOpen, nullptr, placementName, "an ad is already playing");
    return;
  }
  if (!container->Show(placementName, nullptr))
    Refuse(HXAdType::AppOpen, nullptr, placementName, "no ad is ready");
}

void HXMediationManager::AddAppOpenCondition(std::function<bool()> condition) {
  // Empty functions are left out. A condition cannot be taken back, so whatever it captures must
  // stay valid as long as ShowAppOpen may be called.
  if (condition) appOpenConditions_.push_back(std::move(condition));
}

void HXMediationManager::ForceInitializeAds() {
  if (adsRemoved_) {
    LogWarning("Ad will not initialize : Ads removed.");
    return;
  }
  if (!ready_) {
    // The player's consent comes first: nothing loads before the flow has ended.
    LogWarning("Ads are not initialized yet: they load once the consent flow has ended");
    return;
  }
  Log("Initialize Ads");
  for (auto& container : containers_) container->ForceLoad();
}

void HXMediationManager::AnswerPending(bool canShow) {
  // The list is emptied before the loop because a callback may ask for a new show, and adding that
  // to the vector being walked would invalidate the iteration.
  std::vector<PendingShow> pending = std::exchange(pending_, {});
  for (PendingShow& show : pending) {
    const bool view = show.type == HXAdType::Banner || show.type == HXAdType::MREC;
    if (canShow && view) {
      ShowView(show.type, show.placement);
    } else if (canShow) {
      ShowFullScreen(show.type, std::move(show.callback), show.placement);
    } else {
      Refuse(show.type, show.callback, show.placement, "the mediation did not start");
    }
  }
}

void HXMediationManager::Update(float dt) {
  // Counted before the null check, so the time also runs while there is no network yet.
  sinceLastInterstitial_ += dt;
  if (network_ == nullptr) return;
  network_->Tick(dt);
  for (auto& container : containers_) container->Tick(dt);
}

void HXMediationManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("initialized", IsInitialized());
  inspector.Field("adsRemoved", adsRemoved_);
  inspector.Field("rewardedReady", IsRewardedReady());
  inspector.Field("interstitialReady", IsReady(HXAdType::Interstitial));
  inspector.Field("bannerReady", IsReady(HXAdType::Banner));
  inspector.Field("mrecReady", IsReady(HXAdType::MREC));
  inspector.Field("appOpenReady", IsReady(HXAdType::AppOpen));
  if (network_ != nullptr) inspector.Field("personalisedAds", network_->Personalised());
  if (const HXAdUnitContainer* rewarded = Container(HXAdType::Rewarded)) {
    std::vector<std::string> units;
    for (const auto& ad : rewarded->AdUnitsOrdered()) units.push_back(ad->AdUnitId());
    inspector.Field("rewardedUnits", units);
    inspector.Field("rewardedCycle", rewarded->cycle());
  }
}

}  // namespace halvex
