#include <gtest/gtest.h>

#include "devserver/in_process_http.h"
#include "devserver/publisher_api.h"
#include "engine/device/test_device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/store/memory_pref_store.h"
#include "halvex/mmp/hx_attribution_adapter.h"
#include "halvex/mmp/hx_social_adapter.h"
#include "halvex/mmp/hx_sv_attribution_verification.h"
#include "halvex/remote_config/hx_remote_config_manager.h"
#include "platform/platform.h"

namespace halvex {
namespace {

struct MMPTest : ::testing::Test {
  engine::Engine engine;
  engine::TestDevice device;
  engine::MemoryPrefStore prefs;
  engine::LogCapture log;
  std::unique_ptr<platform::Platform> platform;

  void SetUp() override {
    engine.SetDevice(&device);
    engine.SetPrefStore(&prefs);
    engine::Settings settings;
    settings.apiHost = "http://publisher.local";
    settings.apiKey = "mmp-test-api-key-7";
    settings.signingSecret = "the-secret";
    settings.attributionAppToken = "app-token-1";
    platform = std::make_unique<platform::Platform>(settings, std::filesystem::path(), &device);
  }
  // Signing registers the key and the signatures with the log's masker; later tests must not see them.
  void TearDown() override { engine::Log::ClearSecrets(); }
};

TEST_F(MMPTest, AVerificationSignedRightIsAcceptedOnceAndItsLineShowsNoIdOrToken) {
  devserver::PublisherOptions options;
  options.signingSecret = "the-secret";
  devserver::PublisherApi api(options, [this] { return device.UtcNow(); });
  devserver::InProcessHttp http(api);
  engine.SetHttp(&http);
  std::vector<bool> answers;
  HXSVAttributionVerification::SendEvent("event-token-9", [&](bool ok) { answers.push_back(ok); });
  http.Poll();
  // The same event in the same second is the same signed body: the publisher refuses the replay.
  HXSVAttributionVerification::SendEvent("event-token-9", [&](bool ok) { answers.push_back(ok); });
  http.Poll();
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  EXPECT_TRUE(log.Contains("POST Request succeeded !"));
  EXPECT_TRUE(log.Contains("POST Request failed : "));
  for (const engine::LogLine& line : log.Lines()) {
    if (line.text.find("POST Request sent : ") == std::string::npos) continue;
    for (const std::string& secret : {std::string("event-token-9"), std::string("app-token-1"),
                                      device.deviceUniqueId, platform->attribution().Adid()})
      EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
  }
  // Without a signing secret nothing is sent, and the caller hears so.
  engine::Settings unsigned_;
  unsigned_.apiHost = "http://publisher.local";
  platform = std::make_unique<platform::Platform>(unsigned_, std::filesystem::path(), &device);
  HXSVAttributionVerification::SendEvent("e", [&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(answers.back(), false);
  engine.SetHttp(nullptr);
}

TEST_F(MMPTest, RevenueIsAggregatedEveryFrequencyImpressionsAndBadAmountsAreRefused) {
  struct Case {
    int frequency;
    std::vector<double> revenues;
    std::vector<int> countersAfter;
    size_t aggregates;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {3, {0.01, 0.02, 0.03}, {1, 2, 0}, 1},
      {0, {0.01, 0.02}, {0, 0}, 2},  // 0 acts as 1
      {2, {0.01, nan, -1, 0.02}, {1, 1, 1, 0}, 1},
  };
  HXRemoteConfigManager* remote = HXRemoteConfigManager::Instance();
  ASSERT_NE(remote, nullptr);
  auto& adapter = engine.CreateNode("adapter").AddComponent<HXAttributionAdapter>();
  engine.FlushAwake();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frequency);
    remote->OverrideDefaultValue("RevenueEventFrequency", c.frequency);
    remote->Callbacks().OnInitialized.Raise(true);
    log.Clear();
    for (size_t i = 0; i < c.revenues.size(); ++i) {
      HXAdInfo info;
      info.AdUnitIdentifier = "u";
      info.NetworkName = "n";
      info.Revenue = c.revenues[i];
      adapter.TrackRevenue(HXAdType::Rewarded, "AbilityBuff", info);
      EXPECT_EQ(adapter.revenueEventCounter(), c.countersAfter[i]) << i;
    }
    EXPECT_EQ(log.Count("Final revenue "), c.aggregates);
  }
  EXPECT_TRUE(log.Contains("Final revenue 0.03"));  // 0.01 + 0.02; the refused amounts count for nothing
  EXPECT_EQ(prefs.GetInt("nbRV", 0), 7);
}

TEST_F(MMPTest, SocialRevenueWaitsForTheMinimumAndKeepsTheRestAcrossRuns) {
  auto& social = engine.CreateNode("social").AddComponent<HXSocialAdapter>();
  engine.FlushAwake();
  HXAdInfo info;
  info.Revenue = 0.004;
  social.Impression("RandomGem", info);
  social.Impression("RandomGem", info);
  EXPECT_EQ(log.Count("Revenue sent: "), 0u);
  social.Impression("RandomGem", info);
  EXPECT_EQ(log.Count("Revenue sent: 0.01"), 1u);
  EXPECT_NEAR(social.aggregatedRevenue(), 0.002, 1e-12);
  EXPECT_NEAR(std::stod(prefs.GetString(HXSocialAdapter::kStoreKey)), 0.002, 1e-12);
  info.Revenue = std::numeric_limits<double>::infinity();
  social.Impression("RandomGem", info);
  EXPECT_NEAR(social.aggregatedRevenue(), 0.002, 1e-12);
}

}  // namespace
}  // namespace halvex
