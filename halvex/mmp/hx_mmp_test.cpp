/*
 * Drives the measurement part end to end against an in-process publisher and a scripted device, so
 * no request leaves the process. Two setups are used: a fixture whose tests call the verification
 * and the adapters directly, and a ConsentRun that stores a consent answer before it starts the
 * attribution adapter. Results are read from the captured log, the preference store and the
 * platform's journal, mostly by counting lines that contain a fragment. HTTP answers arrive when
 * Poll is called, so a test must poll before it checks anything that depends on an answer.
 */
#include "halvex/mmp/hx_mmp.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "devserver/in_process_http.h"
#include "devserver/publisher_api.h"
#include "engine/device/scripted_device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/store/memory_pref_store.h"
#include "halvex/consent/hx_gdpr_manager.h"
#include "halvex/mediation/hx_mediation.h"
#include "halvex/mediation/hx_mediation_manager.h"
#include "halvex/mmp/hx_attribution_adapter.h"
#include "halvex/mmp/hx_social_adapter.h"
#include "halvex/mmp/hx_sv_attribution_verification.h"
#include "halvex/remote_config/hx_remote_config_manager.h"
#include "platform/ads/house_ad_network.h"
#include "platform/platform.h"

namespace halvex {
namespace {

// Gives each test its own engine, device, store and log capture, with the platform built from
// settings that can sign requests. No HTTP client is set here, so a test that sends must install
// its own and take it out again before that local object goes.
struct MMPTest : ::testing::Test {
  engine::Engine engine;
  engine::ScriptedDevice device;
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

// Sends one event twice and expects true, then false. The signing secret given to the publisher
// equals the one in the fixture's settings; with two different secrets the first request would be
// refused as well.
TEST_F(MMPTest, AVerificationSignedRightIsAcceptedOnceAndItsLineShowsNoIdOrToken) {
  devserver::PublisherOptions options;
  options.signingSecret = "the-secret";
  devserver::PublisherApi api(options, [this] { return device.UtcNow(); });
  devserver::InProcessHttp http(api);
  engine.SetHttp(&http);
  std::vector<bool> answers;
  HXSVAttributionVerification::SendEvent("event-token-9", [&](bool ok) { answers.push_back(ok); });
  // Polling between the two sends delivers the first answer before the second request exists, so
  // the order of the answers is fixed.
  http.Poll();
  // The same event in the same second is the same signed body: the publisher refuses the replay.
  HXSVAttributionVerification::SendEvent("event-token-9", [&](bool ok) { answers.push_back(ok); });
  http.Poll();
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  EXPECT_TRUE(log.Contains("POST Request succeeded !"));
  EXPECT_TRUE(log.Contains("POST Request failed : "));
  // Only the line that reports the outgoing request is searched. Each of the four values is looked
  // for as plain text, so a member that was left unmasked would fail here.
  for (const engine::LogLine& line : log.Lines()) {
    if (line.text.find("POST Request sent : ") == std::string::npos) continue;
    for (const std::string& secret : {std::string("event-token-9"), std::string("app-token-1"),
                                      device.deviceUniqueId, platform->attribution().Adid()})
      EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
  }
  // Without a signing secret nothing is sent, and the caller hears so.
  engine::Settings unsigned_;
  unsigned_.apiHost = "http://publisher.local";
  // Replacing the platform makes the new settings the current ones. They have a host, so the call
  // gets past the address check and stops at the missing secret.
  platform = std::make_unique<platform::Platform>(unsigned_, std::filesystem::path(), &device);
  HXSVAttributionVerification::SendEvent("e", [&](bool ok) { answers.push_back(ok); });
  // No Poll is needed, because this refusal is reported before SendEvent returns.
  EXPECT_EQ(answers.back(), false);
  engine.SetHttp(nullptr);
}

// The check carries what the analytics measured, not the game's own "playtime" or a key nobody writes.
TEST_F(MMPTest, AVerificationCarriesTheStoredPlayTimeAndLifetimeValue) {
  prefs.SetString("hx_total_playtime", "123.75");
  prefs.SetString("hx_ltv", "0.012");
  prefs.SetInt("playtime", 5);
  prefs.SetString("ltv", "9");
  const auto body = nlohmann::json::parse(HXSVAttributionVerification::Body("tok", 1700000000));
  EXPECT_EQ(body["playtime"], "123");
  EXPECT_EQ(body["ltv"], "0.012");
  EXPECT_EQ(body["eventTime"], "1700000000");
}

// Each row lists the counter expected after every impression and the number of aggregates. With
// frequency 3 the counter goes 1, 2 and then back to 0 as the third impression sends the
// aggregate. In the last row NaN and -1 leave the counter at 1, so 0.02 is the second counted
// impression and completes the pair.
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
  // The adapter has to be awake before the loop raises OnInitialized, or it would miss the first
  // row's frequency.
  engine.FlushAwake();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frequency);
    remote->OverrideDefaultValue("RevenueEventFrequency", c.frequency);
    // Overriding the default is not enough: the adapter takes the new frequency when the remote
    // configuration reports that it is initialized. The adapter is shared by the rows, and each
    // row ends with the counter at 0, so the next one starts fresh.
    remote->Callbacks().OnInitialized.Raise(true);
    // Clearing the log per row makes the count below belong to this row alone. It also means that
    // the check after the loop sees only the last row.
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
  // The rewarded counter runs on across the rows: 3 + 2 + 2 accepted impressions make 7, and the
  // two refused ones are not counted.
  EXPECT_EQ(prefs.GetInt("nbRV", 0), 7);
}

// With the default minimum of 0.01, the total goes 0.004, 0.008, 0.012. The third impression sends
// 0.01, and the remaining 0.002 must be found both in memory and in the store.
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
  // An infinite amount must be turned away before it is added, since no later subtraction could
  // bring the total back to a finite number.
  info.Revenue = std::numeric_limits<double>::infinity();
  social.Impression("RandomGem", info);
  EXPECT_NEAR(social.aggregatedRevenue(), 0.002, 1e-12);
}

// The attribution adapter started after the player's answer `status`, in `country` as the publisher's
// geolocation answers it.
struct ConsentRun {
  // Declared before the engine: the modules still reach them while the engine tears them down.
  engine::ScriptedDevice device;
  engine::MemoryPrefStore prefs;
  engine::LogCapture log;
  std::unique_ptr<platform::Platform> services;
  std::unique_ptr<devserver::PublisherApi> api;
  std::unique_ptr<devserver::InProcessHttp> http;
  engine::Engine engine;
  HXAttributionAdapter* adapter = nullptr;

  // The consent answer is stored before the adapter is created, so the adapter finds it when it is
  // initialized. Initialize itself is left to the test, which can then act in the time before the
  // consent is known.
  ConsentRun(const std::string& country, const HXGDPRStatus& status) {
    engine.SetDevice(&device);
    engine.SetPrefStore(&prefs);
    engine::Settings settings;
    // Both hosts lead to the same in-process publisher, which answers the geolocation request with
    // the given country.
    settings.apiHost = settings.geolocationHost = "http://publisher.local";
    settings.attributionAppToken = "app-token-1";
    services = std::make_unique<platform::Platform>(settings, std::filesystem::path(), &device);
    devserver::PublisherOptions options;
    options.country = country;
    api = std::make_unique<devserver::PublisherApi>(options, [this] { return device.UtcNow(); });
    http = std::make_unique<devserver::InProcessHttp>(*api);
    engine.SetHttp(http.get());
    HXGDPRManager::Instance()->GdprStatus() = status;
    adapter = HXAttributionAdapter::Instance();
    engine.FlushAwake();
  }
  // Clears the log's registered secrets so that they do not carry over into later tests.
  ~ConsentRun() { engine::Log::ClearSecrets(); }
  // Returns the journal lines that contain the fragment, in journal order. An empty result means
  // that the service kept nothing of that kind.
  std::vector<std::string> Lines(std::string_view fragment) const {
    std::vector<std::string> found;
    for (const std::string& line : services->journal().Lines())
      if (line.find(fragment) != std::string::npos) found.push_back(line);
    return found;
  }
};

TEST(HXAttributionConsent, TheRegionsOptionsAndTheMeasurementConsentReachTheService) {
  HXGDPRStatus analyticsRefused = HXGDPRStatus::FullyAccepted();
  analyticsRefused.AnalyticsAccepted = false;
  // The rows vary one thing at a time: region, advertising consent, measurement consent and the
  // source of the country. The DE row still expects a sharing line, so Refused() without an
  // argument leaves measurement on and turns off only the advertising options.
  const struct {
    const char* country;
    HXGDPRStatus status;
    const char* sharing;       // the line the service keeps; empty: none at all
    const char* located = "";  // where the consent flow found the player, if it did
  } cases[] = {
      {"FR", HXGDPRStatus::FullyAccepted(),
       R"("name":"enabled","fields":{"eea":"1","ad_personalization":"1","ad_user_data":"1"})"},
      {"US", HXGDPRStatus::FullyAccepted(),
       R"("name":"enabled","fields":{"eea":"0","ad_personalization":"1","ad_user_data":"1"})"},
      {"DE", HXGDPRStatus::Refused(),
       R"("name":"disabled","fields":{"eea":"1","ad_personalization":"0","ad_user_data":"0"})"},
      {"FR", analyticsRefused, ""},  // measurement refused: nothing is kept, the options included
      // The consent flow's answer serves without asking again.
      {"US", HXGDPRStatus::FullyAccepted(),
       R"("name":"enabled","fields":{"eea":"1","ad_personalization":"1","ad_user_data":"1"})", "NO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sharing);
    ConsentRun run(c.country, c.status);
    // Must be set before Initialize, which is when the adapter needs the country. In the last row
    // the publisher would answer US, giving "eea":"0"; the expected "1" can only come from the
    // stored NO.
    HXGDPRManager::Existing()->location.countryCode = c.located;
    const bool measured = c.status.AnalyticsAccepted;
    HXMMP::TrackSimpleEvent("early-token");  // before the adapter knows the consent: held
    EXPECT_TRUE(run.Lines("early-token").empty());
    run.adapter->Initialize();
    run.http->Poll();  // the geolocation answer
    const auto sharing = run.Lines("third_party_sharing");
    // This has to be an ASSERT, because the next check reads the first element, which does not
    // exist when the list is empty.
    ASSERT_EQ(sharing.size(), measured ? 1u : 0u);
    if (measured) {
      EXPECT_NE(sharing[0].find(c.sharing), std::string::npos) << sharing[0];
    }
    // The held event is released once measurement is allowed. When it is refused, the event is
    // dropped and leaves no line.
    EXPECT_EQ(run.Lines("early-token").size(), measured ? 1u : 0u);
    EXPECT_EQ(run.services->attribution().MeasurementConsent(), measured);
    EXPECT_EQ(run.log.Contains("Measurement consent : False"), !measured);
    HXAdInfo info;
    info.Revenue = 0.01;
    run.adapter->TrackRevenue(HXAdType::Interstitial, "level_end", info);
    EXPECT_EQ(run.Lines(R"("kind":"revenue")").size(), measured ? 2u : 0u);  // simple and aggregated
  }
}

// Changes the answer twice after the start. Each time the stored status is set first and the event
// raised after it, so a listener that reads the manager and one that uses the argument see the
// same answer.
TEST(HXAttributionConsent, ALaterAnswerIsPassedOnAtOnce) {
  ConsentRun run("FR", HXGDPRStatus::FullyAccepted());
  run.adapter->Initialize();
  run.http->Poll();
  // The argument false also withdraws the measurement consent, unlike the plain Refused() used in
  // the table above.
  HXGDPRStatus withdrawn = HXGDPRStatus::Refused(false);
  HXGDPRManager::Existing()->GdprStatus() = withdrawn;
  HXGDPRManager::Existing()->Callbacks().OnConsentUpdated.Raise(withdrawn);
  HXMMP::TrackSimpleEvent("after-withdrawal");
  EXPECT_TRUE(run.Lines("after-withdrawal").empty());
  // The one line is from Initialize. The withdrawal itself leaves no second one.
  EXPECT_EQ(run.Lines("third_party_sharing").size(), 1u) << "nothing is kept once measurement is refused";
  HXGDPRManager::Existing()->GdprStatus() = HXGDPRStatus::FullyAccepted();
  HXGDPRManager::Existing()->Callbacks().OnConsentUpdated.Raise(HXGDPRStatus::FullyAccepted());
  HXMMP::TrackSimpleEvent("after-acceptance");
  EXPECT_EQ(run.Lines("after-acceptance").size(), 1u);
  // One line comes from the start and one from the renewed acceptance, so the options are sent
  // again after a withdrawal.
  EXPECT_EQ(run.Lines(R"("name":"enabled")").size(), 2u);
}

// The cohort and the SDK version go with every event of the service, also those the adapter does not
// track itself (the remote configuration's "ua_cohort" event).
TEST(HXAttributionConsent, TheGlobalParametersGoWithEveryEvent) {
  ConsentRun run("US", HXGDPRStatus::FullyAccepted());
  run.adapter->Initialize();
  run.http->Poll();
  HXMMP::TrackSimpleEvent("own-event");
  // Goes straight to the service and past the adapter, as the remote configuration does. The
  // event's own ua_cohort of T42 must not replace the global user_cohort, which stays "none" here.
  platform::Platform::Current()->attribution().TrackEvent("cohort-token", {{"ua_cohort", "T42"}});
  for (const char* token : {"own-event", "cohort-token"}) {
    const auto lines = run.Lines(token);
    ASSERT_EQ(lines.size(), 1u) << token;
    EXPECT_NE(lines[0].find(R"("user_cohort":"none")"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(R"("HalvexSDK":")"), std::string::npos) << lines[0];
  }
}

// Every format's impression reaches the revenue records, interstitials their counter, and the social
// network all but app-open ads.
TEST(HXAttributionConsent, ImpressionsOfEveryFormatReachTheRevenuePath) {
  ConsentRun run("US", HXGDPRStatus::FullyAccepted());
  HXRemoteConfigManager* remote = HXRemoteConfigManager::Instance();
  HXMediationManager* mediation = HXMediationManager::Instance();
  // One unit per format, registered as max_ad_unit_0 to max_ad_unit_3 before the mediation is
  // initialized.
  const char* units[] = {"INT:0:ANDROID:int-a", "BN:0:ANDROID:bn-a", "MREC:0:ANDROID:mrec-a",
                         "APPOPEN:0:ANDROID:ao-a"};
  for (int i = 0; i < 4; ++i) remote->OverrideDefaultValue("max_ad_unit_" + std::to_string(i), units[i]);
  // The social adapter must exist before the ads are shown, since it gets its impressions by
  // subscribing to the mediation.
  HXSocialAdapter::Instance();
  run.engine.FlushAwake();
  run.adapter->Initialize();
  run.http->Poll();
  mediation->Initialize();
  run.engine.RunSeconds(2);
  // Drops the lines of the start-up, so the counts below come from the four shows only.
  run.log.Clear();
  HXMediation::ShowInterstitial("level_end", nullptr);
  // The two full-screen ads are closed by the test before the next ad is shown. The banner and the
  // MREC need no closing.
  mediation->network()->Close();
  HXMediation::ShowAppOpen("start");
  mediation->network()->Close();
  HXMediation::ShowBanner("menu");
  HXMediation::ShowMrec("shop");
  EXPECT_EQ(run.log.Count("Final revenue "), 4u);
  EXPECT_EQ(run.Lines(R"("unit":"bn-a")").size(), 2u);  // simple and aggregated
  EXPECT_EQ(run.prefs.GetInt("nbInterstitial", 0), 1);
  EXPECT_EQ(run.prefs.GetInt("nbRV", 0), 0);
  // The social adapter logs this line for each impression it accepts: interstitial, banner and
  // MREC make 3, and app-open is filtered out.
  EXPECT_EQ(run.log.Count("Impression revenue : "), 3u);
}

}  // namespace
}  // namespace halvex
