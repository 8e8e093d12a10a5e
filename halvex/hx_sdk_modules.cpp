/*
 * Fills the framework's link table with lambdas that reach the concrete modules, so calls made in
 * core/ end in remote configuration, analytics, playtime, the QA console or consent. Installing
 * only assigns the lambdas; each looks up its module when the framework calls it. A repeated
 * Install assigns the same links again.
 */
#include "halvex/hx_sdk_modules.h"

#include "engine/scene/node.h"
#include "halvex/analytics/hx_analytics.h"
#include "halvex/analytics/hx_playtime_measurement.h"
#include "halvex/consent/hx_user_consent_manager.h"
#include "halvex/core/hx_framework_links.h"
#include "halvex/qa/hx_qa_mode_console.h"
#include "halvex/remote_config/hx_remote_config_manager.h"

namespace halvex {

void HXSdkModules::Install() {
  HXFrameworkLinks& links = HXFrameworkLinks::Get();
  links.remoteValues = [](bool create) -> HXRemoteValues* {
    // With `create` false a table that is not up stays down, and the caller must expect null.
    return create ? HXRemoteConfigManager::Instance() : HXRemoteConfigManager::Existing();
  };
  links.sendDesignEvent = [](const std::string& eventId, const HXEventFields& fields) {
    HXAnalytics::NewDesignEvent(eventId, fields);
  };
  links.startPlaytimeMeasurement = [] { HXPlaytimeMeasurement::Instance(); };
  links.shouldStartQAMode = [] { return HXQAModeConsole::ShouldStartQAMode(); };
  links.addQAConsole = [](engine::Node& parent) {
    if (HXQAModeConsole::instance == nullptr)
      parent.AddChild("HXQAModeConsole").AddComponent<HXQAModeConsole>();
  };
  links.onConsentComplete = [](std::function<void()> handler) {
    HXUserConsentManager* consent = HXUserConsentManager::Instance();
    // Without a consent manager the caller gets an empty subscription and the handler is dropped.
    return consent != nullptr ? consent->OnComplete.Subscribe(std::move(handler)) : engine::Subscription();
  };
}

namespace {
// At program start, before any scene object exists.
const bool kInstalledAtStart = (HXSdkModules::Install(), true);
}  // namespace

}  // namespace halvex
