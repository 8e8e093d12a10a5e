/*
 * Exercises the ad mediation on three levels: parsing of remote unit texts, the loading order of
 * one container, and the whole module inside an engine. WaterfallTest steps a network and a
 * container by hand in tenths of a second and notes when each load begins. MediationRun sets up
 * the device, store, consent and remote units, then records the facade's events as short texts, so
 * tests can compare the exact sequence. Time moves only through Run or RunSeconds, so the expected
 * moments follow from load times and waits.
 */
#include "halvex/mediation/hx_mediation.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/device/scripted_device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/random/random.h"
#include "engine/scene/node.h"
#include "engine/store/memory_pref_store.h"
#include "engine/ui/button.h"
#include "halvex/analytics/hx_analytics.h"
#include "halvex/consent/hx_gdpr_manager.h"
#include "halvex/core/hx_core.h"
#include "halvex/mediation/hx_ad_unit.h"
#include "halvex/mediation/hx_ad_unit_container.h"
#include "halvex/mediation/hx_mediation_manager.h"
#include "halvex/remote_config/hx_remote_config_manager.h"
#include "platform/ads/house_ad_network.h"

namespace halvex {
namespace {

// A text reads format, priority, platform, unit id and an optional time-out, separated by colons.
// The rows show that case and surrounding spaces do not matter, and that a wrong priority, an
// unknown platform or a missing id rejects the text.
TEST(HXAdUnit, RemoteTextsParseByTheUnitPattern) {
  struct Case {
    const char* text;
    bool valid;
    HXAdType type;
    int prio, timeout;
    const char* unit;
  };
  const Case cases[] = {
      {"RV:2:ANDROID:b", true, HXAdType::Rewarded, 2, -1, "b"},
      {"rv:1:android:a:15", true, HXAdType::Rewarded, 1, 15, "a"},
      {" INT : 3 : IOS : x ", true, HXAdType::Interstitial, 3, -1, "x"},
      {"RV:x:ANDROID:a", false, HXAdType::Rewarded, 0, 0, ""},
      {"RV:1:WINDOWS:a", false, HXAdType::Rewarded, 0, 0, ""},
      {"RV:1:ANDROID:", false, HXAdType::Rewarded, 0, 0, ""},
      // A priority too long for a number reads as -1.
      {"RV:99999999999999:ANDROID:a", true, HXAdType::Rewarded, -1, -1, "a"},
      // A time-out too long for a number means none.
      {"RV:1:ANDROID:a:99999999999999", true, HXAdType::Rewarded, 1, -1, "a"},
  };
  // Rejected texts stop at the has_value check, so the remaining columns of their rows are fillers
  // that are not compared.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto unit = HXAdUnit::ParseRemote(c.text);
    ASSERT_EQ(unit.has_value(), c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(unit->adType, c.type);
    EXPECT_EQ(unit->prio, c.prio);
    EXPECT_EQ(unit->timeout, c.timeout);
    EXPECT_EQ(unit->unitId, c.unit);
  }
}

struct WaterfallTest : ::testing::Test {
  engine::Engine engine;
  engine::Random random{1};
  engine::Node root{"root", engine};
  // The network is built on random and root, and the container on the network. Declared in this
  // order, each is destroyed before what it refers to.
  std::unique_ptr<platform::HouseAdNetwork> network;
  std::unique_ptr<HXAdUnitContainer> container;
  std::vector<std::pair<double, std::string>> loads;  // when each unit started to load
  double now = 0;

  // Builds rewarded units whose priority is their place in `ids`, all with the same time-out.
  // `own` gives single units a load time or fill of their own; the others take loadSeconds.
  void Make(std::vector<std::string> ids, int timeout = -1, double loadSeconds = 0.5,
            std::vector<platform::HouseAdUnitSettings> own = {}) {
    platform::HouseAdNetworkSettings settings;
    settings.units = std::move(own);
    settings.loadSeconds = loadSeconds;
    settings.videoSeconds = 5;
    network = std::make_unique<platform::HouseAdNetwork>(settings, random, root);
    std::vector<HXAdUnit> units;
    int prio = 0;
    for (const std::string& id : ids)
      units.push_back(HXAdUnit{id, HXAdType::Rewarded, HXPlatform::Android, prio++, timeout, ""});
    container = std::make_unique<HXAdUnitContainer>(HXAdType::Rewarded, std::move(units), *network);
  }
  void Run(double seconds) {
    // Steps of 0.1 s; adding 0.5 rounds the count, so that a product falling just short of a whole
    // number does not lose a step. Run(2.2) makes 22 steps.
    for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) {
      // LoadFirst is called before Run, so no step sees the count rise for that first load. It is
      // entered here, at the current time, while the list is still empty.
      if (loads.empty() && TotalIterations() > 0) loads.emplace_back(now, LastStarted());  // the first load
      const int before = TotalIterations();
      network->Tick(0.1);
      container->Tick(0.1);
      now += 0.1;
      // A higher total after the step means a load began during it. The entry carries the time at
      // the end of the step, so it can be late by up to 0.1 s.
      if (TotalIterations() != before) loads.emplace_back(now, LastStarted());
    }
  }
  int TotalIterations() const {
    int total = 0;
    for (const auto& ad : container->AdUnitsOrdered()) total += ad->adIteration();
    return total;
  }
  // IsLoading is also true for a unit waiting out a delay, so the answer is meaningful only right
  // after a load has begun, which is when Run asks.
  std::string LastStarted() const {
    for (const auto& ad : container->AdUnitsOrdered())
      if (ad->IsLoading()) return ad->AdUnitId();
    return "";
  }
};

TEST_F(WaterfallTest, FailingUnitsAreRetriedAfterGrowingCappedWaits) {
  Make({"fail-1", "fail-2", "fail-3"});
  container->LoadFirst();
  // Passes start at about 0, 3.5, 9, 18.5, 36, 69.5 and 135 s; the next would come near 200.5 s.
  // The run thus has seven starts and just reaches the first capped wait of 64 s.
  Run(200);
  // Each pass walks the three units; between passes the wait doubles: 2, 4, 8 ... up to 64 seconds.
  std::vector<double> passStarts;
  for (const auto& [when, unit] : loads)
    if (unit == "fail-1") passStarts.push_back(when);
  ASSERT_GE(passStarts.size(), 6u);
  std::vector<long> gaps;
  for (size_t i = 1; i < passStarts.size(); ++i)
    gaps.push_back(std::lround(passStarts[i] - passStarts[i - 1] - 1.5));
  EXPECT_EQ(gaps[0], 2);
  EXPECT_EQ(gaps[1], 4);
  EXPECT_EQ(gaps[2], 8);
  EXPECT_EQ(gaps[3], 16);
  EXPECT_EQ(gaps[4], 32);
  for (size_t i = 5; i < gaps.size(); ++i) EXPECT_EQ(gaps[i], 64);
  EXPECT_FALSE(container->IsReady());
}

TEST_F(WaterfallTest, AFailureFallsToTheNextUnitAndATimedOutLoadCountsAsAFailure) {
  // The limit of 1 s applies to all three units, but only "slow", with its own load time of 3 s,
  // runs into it.
  Make({"fail-a", "slow", "c"}, /*timeout=*/1, /*loadSeconds=*/0.5, {{"slow", 3, true}});
  container->LoadFirst();
  Run(2.2);  // fail-a fails at 0.5 s, slow gives up at 1.5 s, c fills at 2 s
  ASSERT_TRUE(container->IsReady());
  EXPECT_FALSE(container->AdUnitsOrdered()[1]->IsReady());
  EXPECT_TRUE(container->AdUnitsOrdered()[2]->IsReady());
  // One load per unit: the filled unit ends the pass, and no unit was tried twice on the way.
  EXPECT_EQ(loads.size(), 3u);
}

TEST_F(WaterfallTest, ARewardedShowAnswersOnceTrueOnlyAfterTheCountdown) {
  Make({"a"});
  container->LoadFirst();
  Run(1);
  std::vector<bool> answers;
  ASSERT_TRUE(container->Show("AbilityBuff", [&](bool ok) { answers.push_back(ok); }));
  // Two of the video's five seconds, so the close that follows comes before the reward is earned.
  Run(2);
  network->Close();  // early
  EXPECT_EQ(answers, std::vector<bool>{false});
  Run(1);  // refilled from the top after the close
  ASSERT_TRUE(container->Show("AbilityBuff", [&](bool ok) { answers.push_back(ok); }));
  // Runs past the five seconds, after which the close button answers true. The first false is
  // still the only other entry, so neither show was answered twice.
  Run(6);
  network->overlay()->Find("adCloseBtn")->GetComponent<engine::Button>()->Tap();
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_FALSE(container->Show("x", [&](bool ok) { answers.push_back(ok); }));  // nothing loaded yet
}

// The mediation as the SDK starts it once the player answered: remote units of every format over the
// house network (1.5 s loads, 15 s videos from the settings), the player's answer in the privacy-law
// manager, and a record of the facade's events.
struct MediationRun {
  // Declared before the engine: the modules still write to the store while the engine tears them down.
  engine::ScriptedDevice device;
  engine::MemoryPrefStore prefs;
  engine::LogCapture log;
  engine::Engine engine;
  std::vector<std::string> events;
  std::vector<engine::Subscription> subs;
  HXMediationManager* mediation = nullptr;

  // Prepares everything but does not start the mediation, so a test can still act before the
  // consent flow has ended. The device and the store are set before the modules are made, and the
  // consent and unit texts are in place before Start reads them.
  explicit MediationRun(const HXGDPRStatus& status) {
    engine.SetDevice(&device);
    engine.SetPrefStore(&prefs);
    HXRemoteConfigManager* remote = HXRemoteConfigManager::Instance();
    HXGDPRManager::Instance()->GdprStatus() = status;
    mediation = HXMediationManager::Instance();
    const char* units[] = {"INT:0:ANDROID:int-a", "BN:0:ANDROID:bn-a", "MREC:0:ANDROID:mrec-a",
                           "APPOPEN:0:ANDROID:ao-a"};
    for (int i = 0; i < 4; ++i) remote->OverrideDefaultValue(fmt::format("max_ad_unit_{}", i), units[i]);
    engine.FlushAwake();
    HXMediationCallbacks& c = mediation->Callbacks();
    // Makes a handler that records step, format and placement, such as
    // "show:Interstitial:level_end". The trailing pack swallows what the events carry beyond that,
    // so one lambda fits those with an ad, an error or nothing more. `what` is kept as a pointer
    // and must be a literal.
    auto note = [this](const char* what) {
      return [this, what](HXAdType type, const std::string& placement, auto&&...) {
        events.push_back(fmt::format("{}:{}:{}", what, HXAdTypeName(type), placement));
      };
    };
    subs.push_back(c.OnShowRequested.Subscribe(note("show")));
    // This event has no placement, so the unit id is recorded instead. Rewarded loads are left
    // out, which keeps them from mixing into the expected lists.
    subs.push_back(c.OnAdLoaded.Subscribe([this](HXAdType type, const HXAdInfo& info) {
      if (type != HXAdType::Rewarded)
        events.push_back(fmt::format("loaded:{}:{}", HXAdTypeName(type), info.AdUnitIdentifier));
    }));
    subs.push_back(c.OnAdDisplayed.Subscribe(note("displayed")));
    subs.push_back(c.OnAdClicked.Subscribe(note("clicked")));
    subs.push_back(c.OnAdImpression.Subscribe(note("impression")));
    subs.push_back(c.OnAdDismissed.Subscribe(note("dismissed")));
    subs.push_back(c.OnAdDisplayFailed.Subscribe(note("displayFailed")));
  }
  void Start() { mediation->Initialize(); }
  platform::HouseAdNetwork& network() const { return *mediation->network(); }
  // The player answers again (the consent shown from the options).
  void Answer(const HXGDPRStatus& status) {
    HXGDPRManager* gdpr = HXGDPRManager::Existing();
    // The status is stored before the event is raised, because the mediation reads the current
    // consent and ignores the status passed along.
    gdpr->GdprStatus() = status;
    gdpr->Callbacks().OnConsentUpdated.Raise(status);
  }
  static void Tap(engine::Node* node) { node->GetComponent<engine::Button>()->Tap(); }
};

TEST(HXMediationManager, ThePlayersConsentReachesTheNetworkAndFollowsALaterAnswer) {
  HXGDPRStatus analyticsRefused = HXGDPRStatus::FullyAccepted();
  analyticsRefused.AnalyticsAccepted = false;
  const struct {
    HXGDPRStatus first, later;
    // What the first answer must amount to. `later` has to amount to the opposite, since the loop
    // below checks both values in turn on the same run.
    bool consent;
  } cases[] = {{HXGDPRStatus::FullyAccepted(), HXGDPRStatus::Refused(), true},
               {HXGDPRStatus::Refused(), HXGDPRStatus::FullyAccepted(), false},
               {analyticsRefused, HXGDPRStatus::Refused(false), true}};  // analytics is not part of it
  for (const auto& c : cases) {
    SCOPED_TRACE(c.consent);
    MediationRun run(c.first);
    run.Start();
    // The first pass checks the answer given before the start, the second the one given while the
    // mediation runs. The log is not cleared between them, but the two passes look for different
    // texts.
    for (bool consent : {c.consent, !c.consent}) {
      if (consent != c.consent) run.Answer(c.later);
      EXPECT_TRUE(run.log.Contains(consent ? "Consent updated : True" : "Consent updated : False"));
      EXPECT_EQ(run.network().userConsent(), consent);
      EXPECT_EQ(run.network().doNotSell(), !consent);
      EXPECT_EQ(run.network().userId(), consent ? run.device.deviceUniqueId : "");
      // What is served follows the answer of the moment.
      std::vector<HXAdInfo> shown;
      auto sub = run.mediation->Callbacks().OnAdImpression.Subscribe(
          [&](HXAdType, const std::string&, const HXAdInfo& info) { shown.push_back(info); });
      // Loads take 1.5 s, so two seconds are enough for the interstitial, both after the start and
      // after the close that ends the first pass.
      run.engine.RunSeconds(2);
      run.mediation->ShowInterstitial("level_end", nullptr);
      // The impression is raised within the show call itself, with no engine time in between.
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].Personalised, consent);
      run.network().Close();
    }
  }
}

// Every impression that carries revenue reaches the lifetime value and the analytics' ad-impression
// event, with the mediation service, the network, the unit and the format.
TEST(HXMediationManager, AnImpressionWithRevenueFeedsTheLifetimeValueAndTheAnalytics) {
  MediationRun run(HXGDPRStatus::FullyAccepted());
  std::vector<HXAdImpression> reported;
  run.subs.push_back(HXAnalytics::Callbacks()->OnSendAdImpression.Subscribe(
      [&](const HXAdImpression& impression) { reported.push_back(impression); }));
  run.Start();
  run.engine.RunSeconds(2);
  run.mediation->ShowInterstitial("level_end", nullptr);
  run.network().Close();
  // The closed ad has to be replaced before the second show can happen; two seconds cover the load
  // of 1.5 s.
  run.engine.RunSeconds(2);
  run.mediation->ShowInterstitial("level_end", nullptr);
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_EQ(reported[0].adPlatform, kMediationServiceName);
  EXPECT_EQ(reported[0].adSource, run.network().networkName());
  EXPECT_EQ(reported[0].adUnitName, "int-a");
  EXPECT_EQ(reported[0].adFormat, "Interstitial");
  EXPECT_DOUBLE_EQ(reported[0].revenue, 0.012);
  // Two impressions of 0.012 add up to 0.024. The value is compared as stored text, so its
  // formatting is checked along with the sum.
  EXPECT_EQ(run.prefs.GetString("hx_ltv"), "0.024");
}

TEST(HXMediationManager, EveryFormatShowsThroughTheMediationWithItsEvents) {
  const struct Case {
    HXAdType type;
    // Plain function pointers, so the lambdas in the table may not capture. The list of answers is
    // therefore passed in as an argument.
    bool (*ready)();
    void (*show)(std::vector<bool>&);
    void (*hide)();  // null: the player closes it
    const char* unit;
    const char* placement;
  } cases[] = {
      {HXAdType::Interstitial, &HXMediation::IsInterstitialReady,
       [](std::vector<bool>& answers) {
         HXMediation::ShowInterstitial("level_end", [&answers](bool ok) { answers.push_back(ok); });
       },
       nullptr, "int-a", "level_end"},
      {HXAdType::AppOpen, &HXMediation::IsAppOpenReady,
       [](std::vector<bool>&) { HXMediation::ShowAppOpen("start"); }, nullptr, "ao-a", "start"},
      {HXAdType::Banner, &HXMediation::IsBannerReady,
       [](std::vector<bool>&) { HXMediation::ShowBanner("menu"); }, &HXMediation::HideBanner, "bn-a", "menu"},
      {HXAdType::MREC, &HXMediation::IsMrecReady, [](std::vector<bool>&) { HXMediation::ShowMrec("shop"); },
       &HXMediation::HideMrec, "mrec-a", "shop"},
  };
  for (const Case& c : cases) {
    const std::string type(HXAdTypeName(c.type));
    SCOPED_TRACE(type);
    MediationRun run(HXGDPRStatus::FullyAccepted());
    run.Start();
    EXPECT_FALSE(c.ready());
    run.engine.RunSeconds(2);
    ASSERT_TRUE(c.ready());
    // Drops the entries of the first loads, so that the comparison below starts with the show
    // request.
    run.events.clear();
    std::vector<bool> answers;
    c.show(answers);
    const bool fullScreen = c.hide == nullptr;
    engine::Node* place = fullScreen                   ? run.network().overlay()
                          : c.type == HXAdType::Banner ? run.network().banner()
                                                       : run.network().mrec();
    EXPECT_TRUE(place->activeInHierarchy());
    // Only full-screen ads use the overlay; a banner or rectangle sits on its own node and must
    // leave the overlay off.
    EXPECT_EQ(run.network().overlay()->activeSelf(), fullScreen);
    EXPECT_FALSE(c.ready()) << "on screen, not ready";
    // Counts as a click on the ad. A full-screen ad takes it on its icon, while a view's node is
    // itself the button.
    run.Tap(fullScreen ? run.network().overlay()->Find("adVideoIcon") : place);
    if (fullScreen) {
      run.engine.RunSeconds(6);
      run.Tap(run.network().overlay()->Find("adCloseBtn"));
    } else {
      c.hide();
    }
    EXPECT_FALSE(place->activeSelf());
    const std::string p = c.placement;
    // Compared before the engine runs again, as the refill would add a "loaded" entry. The click
    // comes after the impression because the tap follows the show.
    EXPECT_EQ(run.events,
              (std::vector<std::string>{"show:" + type + ":" + p, "displayed:" + type + ":" + p,
                                        "impression:" + type + ":" + p, "clicked:" + type + ":" + p,
                                        "dismissed:" + type + ":" + p}));
    EXPECT_TRUE(run.log.Contains(fmt::format("Ad Closed: {} ({}-{})", type, p, c.unit)));
    // The interstitial is the one format in the table whose show takes a callback, so the other
    // rows must leave the list empty.
    EXPECT_EQ(answers, c.type == HXAdType::Interstitial ? std::vector<bool>{true} : std::vector<bool>{});
    run.engine.RunSeconds(2);
    EXPECT_TRUE(c.ready()) << "refilled from the top after the close";
  }
}

TEST(HXMediationManager, ABannerAskedForBeforeItLoadsIsShownOnceItLoadsAndStaysHiddenOnceHidden) {
  MediationRun run(HXGDPRStatus::FullyAccepted());
  HXMediation::ShowBanner("menu");  // before the mediation runs: kept
  run.Start();
  // The start replays the kept request, but the banner unit is still loading, so the request
  // passes on to the container and nothing is on screen yet.
  EXPECT_FALSE(run.network().banner()->activeSelf());
  run.engine.RunSeconds(2);
  EXPECT_TRUE(run.network().banner()->activeSelf());
  HXMediation::HideBanner();
  // Time enough for another banner to load after the hide. It becomes ready, yet must stay off
  // screen because hiding also withdrew the request.
  run.engine.RunSeconds(2);
  EXPECT_FALSE(run.network().banner()->activeSelf());
  EXPECT_TRUE(HXMediation::IsBannerReady());
  // A rewarded video plays over a banner on screen.
  HXMediation::ShowBanner("menu");
  HXMediation::ShowRewarded([](bool) {}, "AbilityBuff");
  EXPECT_TRUE(run.network().banner()->activeSelf());
  EXPECT_TRUE(run.network().overlay()->activeSelf());
}

TEST(HXMediationManager, AShowThatCannotHappenAnswersFalseAtOnceWithAWarning) {
  MediationRun run(HXGDPRStatus::FullyAccepted());
  run.Start();
  std::vector<bool> answers;
  auto answer = [&](bool ok) { answers.push_back(ok); };
  HXMediation::ShowInterstitial("early", answer);  // nothing loaded yet
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_TRUE(run.log.Contains("Interstitial not shown for early: no ad is ready"));
  run.engine.RunSeconds(2);
  // App-open ads wait for every condition.
  bool allowed = false;
  // The condition captures `allowed` by reference and is asked on each show, so changing the
  // variable is enough to let the next request through.
  HXMediation::AddAppOpenCondition([&] { return allowed; });
  HXMediation::ShowAppOpen("start");
  EXPECT_FALSE(run.network().IsShowing());
  allowed = true;
  HXMediation::ShowAppOpen("start");
  EXPECT_TRUE(run.network().IsShowing());
  // The ad on screen is the app-open one, so the interstitial container has no open show of its
  // own and the refusal comes from below ShowFullScreen's own check.
  HXMediation::ShowInterstitial("second", answer);  // a full-screen ad is already playing
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  run.network().Close();
  HXMediation::ShowBanner("menu");
  EXPECT_TRUE(run.network().banner()->activeSelf());
  // Ads removed for the session: the banner goes, every show answers false.
  HXCore::Instance()->Callbacks().OnAdsRemoved.Raise();
  EXPECT_FALSE(run.network().banner()->activeSelf());
  // Cleared so that the count covers just the two shows that follow, one with a callback and one
  // without.
  run.log.Clear();
  HXMediation::ShowInterstitial("late", answer);
  HXMediation::ShowBanner("menu");
  // The interstitial adds the third false. The refused banner has no callback and shows up only in
  // the log count.
  EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(run.log.Count("Ad will not load : Ads removed."), 2u);
  EXPECT_FALSE(run.network().banner()->activeSelf());
  EXPECT_FALSE(HXMediation::IsInterstitialReady());
}

TEST(HXMediationManager, TheTimeSinceTheLastInterstitialCountsFromItsDisplay) {
  MediationRun run(HXGDPRStatus::FullyAccepted());
  run.Start();
  run.engine.RunSeconds(2);
  // No interstitial has been displayed yet, so the time since the mediation was made is returned.
  // The tolerance allows for whole frames.
  EXPECT_NEAR(HXMediation::TimeSinceLastInterstitial(), 2, 0.05);
  HXMediation::ShowInterstitial("level_end", nullptr);
  run.engine.RunSeconds(3);
  // The ad has not been closed in these three seconds, which shows that the display, and not the
  // close, restarted the clock.
  EXPECT_NEAR(HXMediation::TimeSinceLastInterstitial(), 3, 0.05);
}

TEST(HXMediationManager, ForcedInitializationSkipsTheBackOffOfAFormatThatNeverFilled) {
  MediationRun run(HXGDPRStatus::FullyAccepted());
  HXMediation::ForceInitializeAds();  // before the consent flow ended: refused
  EXPECT_TRUE(run.log.Contains("they load once the consent flow has ended"));
  // Replaces the interstitial unit of the setup. This has to happen before Start, since the
  // containers are built from the texts at that moment.
  HXRemoteConfigManager::Instance()->OverrideDefaultValue("max_ad_unit_0", "INT:0:ANDROID:fail-1");
  run.Start();
  // Loads start at about 0, 3.5, 9 and 18.5 s, so three failures with their waits are behind the
  // unit when the run ends.
  run.engine.RunSeconds(20);  // fails at 1.5 s, waits 2, fails, waits 4, fails, waits 8 ...
  const HXAdUnitContainer* interstitials = run.mediation->Container(HXAdType::Interstitial);
  ASSERT_GE(interstitials->cycle(), 3);
  const int tried = interstitials->AdUnitsOrdered()[0]->adIteration();
  HXMediation::ForceInitializeAds();
  EXPECT_EQ(interstitials->cycle(), 0);
  // Compared without running the engine in between, so the extra load must have begun inside the
  // call. With the cycle back at 0, the growing waits start over as well.
  EXPECT_EQ(interstitials->AdUnitsOrdered()[0]->adIteration(), tried + 1) << "loading again at once";
}

}  // namespace
}  // namespace halvex
