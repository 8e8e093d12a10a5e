/*
 * Fetches the remote configuration again when the install's attribution arrives, then reports the
 * current A/B test to the attribution service. Initialization only subscribes and completes; the
 * attribution callback builds the address and starts the fetch, whose completion raises the event
 * and sends the test. Without an event token there is no subscription and initialization completes
 * with failure.
 */
#include "halvex/remote_config/hx_sv_remote_config_network_attribution.h"

#include <fmt/format.h>

#include "halvex/mmp/hx_mmp.h"
#include "platform/platform.h"

namespace halvex {

// Works byte by byte, so a space becomes %20 and a UTF-8 "é" becomes %C3%A9.
std::string HXSVRemoteConfigNetworkAttribution::UrlEncode(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += c;
    } else {
      out += fmt::format("%{:02X}", byte);
    }
  }
  return out;
}

std::string HXSVRemoteConfigNetworkAttribution::AddressFor(const std::string& base,
                                                           const HXAttributionInfo& info) {
  if (info.network.empty()) return base;
  // The base must not carry a query of its own. Network "A b" with campaign "x" appends
  // "?network=A%20b&campaign=x".
  std::string address = base + "?network=" + UrlEncode(info.network);
  for (const auto& [name, value] : {std::pair<const char*, const std::string*>{"campaign", &info.campaign},
                                    {"adgroup", &info.adgroup},
                                    {"creative", &info.creative},
                                    {"trackerName", &info.trackerName},
                                    {"trackerToken", &info.trackerToken}}) {
    if (!value->empty()) address += fmt::format("&{}={}", name, UrlEncode(*value));
  }
  return address;
}

std::string HXSVRemoteConfigNetworkAttribution::AttributionEventToken() const {
  const platform::Platform* p = platform::Platform::Current();
  // A missing platform reads like an unset token, so the checks for an empty token cover both.
  return p != nullptr ? p->settings().attributionEventToken : std::string();
}

void HXSVRemoteConfigNetworkAttribution::InitializeCallbacks() {
  HXSVRemoteConfigAbstract::InitializeCallbacks();
  if (AttributionEventToken().empty()) {
    LogError("AttributionEventToken is not set in settings");
    return;
  }
  Listen(HXMMP::Callbacks().OnAttributionChanged.Subscribe(
      [this](const HXAttributionInfo& info) { OnAttributionChanged(info); }));
}

void HXSVRemoteConfigNetworkAttribution::InitializeModule() {
  if (AttributionEventToken().empty()) {
    LogError("AttributionEventToken is not set in settings");
    InitializationComplete(false);
    return;
  }
  ReadSession();
  // Completes without waiting for an attribution, which is why the later fetch passes
  // completeModule as false.
  InitializationComplete(true);
}

void HXSVRemoteConfigNetworkAttribution::OnAttributionChanged(const HXAttributionInfo& info) {
  attributionInfo_ = info;
  // The tracker token identifies the campaign's link: kept out of the log like any token.
  engine::Log::AddSecret(info.trackerToken);
  // The address carries the encoded form, which can differ from the plain token: "a b" appears
  // there as "a%20b". Both forms are registered before anything is logged here.
  engine::Log::AddSecret(UrlEncode(info.trackerToken));
  Log(fmt::format("Attribution : network={} campaign={} adgroup={} creative={} trackerName={}",
                  Printable(info.network), Printable(info.campaign), Printable(info.adgroup),
                  Printable(info.creative), Printable(info.trackerName)));
  const std::string base = HXRemoteConfigFetch::ServiceAddress();
  if (info.network.empty()) Log("No network info");
  // An empty base is passed on as it is; adding the query would make it look like a real address.
  fetch_.Fetch(base.empty() ? base : AddressFor(base, info), /*completeModule=*/false,
               [this](bool success) { OnFetched(success); });
}

void HXSVRemoteConfigNetworkAttribution::OnFetched(bool success) {
  OnDataFetched.Raise(success);
  // Read after the fetch whatever its outcome, so a failed fetch still reports the test the
  // manager already holds.
  const std::optional<HXABTest> test =
      HXRemoteConfigManager::Existing() ? HXRemoteConfigManager::Existing()->CurrentABTest() : std::nullopt;
  platform::Platform* p = platform::Platform::Current();
  if (!test || p == nullptr) return;
  Log(fmt::format("The current A/B Test {} is sent to the attribution service", Printable(test->Name)));
  p->attribution().TrackEvent(AttributionEventToken(), {{"ua_cohort", test->Name}});
}

}  // namespace halvex
